#!/usr/bin/env bash
# Runs COMMAND under a virtual X server of its own, taking xvfb-run's
# options (-a, -s "SERVER ARGS"). Xvfb picks a free display itself and says
# which (-displayfd), so display tests run in parallel never race for one
# display number as xvfb-run -a does (the loser ran on the winner's server
# and lost it when that one ended).
set -u
server_args="-screen 0 1280x720x24"
while [[ $# -gt 0 ]]; do
    case "$1" in
        -a) shift ;;
        -s) server_args="$2"; shift 2 ;;
        --) shift; break ;;
        *) break ;;
    esac
done
if [[ $# -eq 0 ]]; then
    echo "usage: xvfb-run.sh [-a] [-s SERVER-ARGS] COMMAND..." >&2
    exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/client-xvfb.XXXXXX") || exit 1
server=""
cleanup() {
    [[ -n "$server" ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

mkfifo "$dir/display"
exec {answer}<>"$dir/display"
# shellcheck disable=SC2086 # the server's arguments are words
Xvfb -displayfd 3 -nolisten tcp $server_args 3>&"$answer" 2>"$dir/log" &
server=$!
if ! read -r -t 60 -u "$answer" number; then
    echo "xvfb-run.sh: Xvfb did not start:" >&2
    cat "$dir/log" >&2
    exit 1
fi
exec {answer}>&-

DISPLAY=":$number" "$@"
