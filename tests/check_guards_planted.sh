#!/usr/bin/env bash
# check_guards_planted.sh <guard> <root> [<layer>=<folders>...]
# Shows that a source guard can fail. Copies the sources of <root> to a
# temporary tree, runs the guard there (the real tree must pass), then plants
# one line at a time into a file of the copy and runs the guard again: an
# offending include (or float) must make it fail and name the planted file,
# an include the rules allow must keep it passing. Every plant is taken out
# before the next. <guard> is one of:
#   allow-list    check_battle_includes.sh, the battle's engine allow-list
#   layers        check_layers.sh, the layer order of CLIENT_LAYERS
#   folders       check_folder_order.sh, with the folder order of each
#                 <layer>=<folders> argument (battle, scene, services,
#                 shell, tools)
#   floats        check_sim_floats.sh, floating point in the simulation
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 allow-list|layers|folders|floats <root> [<layer>=<folders>...]" >&2
  exit 2
fi
guard=$1
root=$(cd "$2" && pwd)
shift 2
here=$(cd "$(dirname "$0")" && pwd)
declare -A orders=()
for arg in "$@"; do
  orders[${arg%%=*}]=${arg#*=}
done

tree=$(mktemp -d "${TMPDIR:-/tmp}/guards.XXXXXX")
trap 'rm -rf "$tree"' EXIT
(cd "$root" && find src tests app bench tools -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null |
  tar --null -T - -cf -) | tar -xf - -C "$tree"
cp "$root/CMakeLists.txt" "$tree/"

failures=0
output=""
# run <layer>: runs the guard over the copy (the layer for the folder order).
run() {
  local status=0
  case $guard in
    allow-list) output=$("$here/check_battle_includes.sh" "$tree" 2>&1) || status=$? ;;
    layers) output=$("$here/check_layers.sh" "$tree" 2>&1) || status=$? ;;
    floats) output=$("$here/check_sim_floats.sh" "$tree" 2>&1) || status=$? ;;
    folders)
      local -a order
      read -r -a order <<<"${orders[$1]-}"
      output=$("$here/check_folder_order.sh" "$tree" "$1" "${order[@]}" 2>&1) || status=$?
      ;;
    *)
      echo "unknown guard '$guard'" >&2
      exit 2
      ;;
  esac
  return "$status"
}
# plant <file> <line>: appends the line to a file of the copy (made when new),
# runs the guard, then restores the file. Sets `planted_status`.
plant() {
  local file=$tree/$1 line=$2 layer=${3-} kept="" made=""
  if [ -f "$file" ]; then
    kept=$(mktemp "$tree/kept.XXXXXX")
    cp "$file" "$kept"
  fi
  # The outermost folder the plant makes, taken out with it.
  local dir
  dir=$(dirname "$file")
  while [ ! -d "$dir" ]; do
    made=$dir
    dir=$(dirname "$dir")
  done
  mkdir -p "$(dirname "$file")"
  printf '%s\n' "$line" >>"$file"
  planted_status=0
  run "$layer" || planted_status=$?
  if [ -n "$kept" ]; then
    mv "$kept" "$file"
  else
    rm -f "$file"
  fi
  [ -z "$made" ] || rm -rf "$made"
}
# fails <file> <line> [<layer>]: the plant must make the guard fail, naming the file.
fails() {
  plant "$@"
  if [ "$planted_status" -ne 0 ] && grep -qF "$1" <<<"$output"; then
    echo "fails as it should: $2  in $1"
  else
    echo "FAILED: the guard let through: $2  in $1"
    echo "$output" | tail -5
    failures=$((failures + 1))
  fi
}
# passes <file> <line> [<layer>]: the plant keeps the guard passing.
passes() {
  plant "$@"
  if [ "$planted_status" -eq 0 ]; then
    echo "passes as it should: $2  in $1"
  else
    echo "FAILED: the guard refused an allowed line: $2  in $1"
    echo "$output" | tail -5
    failures=$((failures + 1))
  fi
}
# clean [<layer>]: the unchanged copy passes.
clean() {
  if run "${1-}"; then
    echo "the unchanged tree passes${1:+ ($1)}"
  else
    echo "FAILED: the guard refuses the unchanged tree${1:+ ($1)}"
    echo "$output" | tail -5
    failures=$((failures + 1))
  fi
}

case $guard in
  allow-list)
    clean
    fails src/battle/model/unit/UnitHero.cpp '#include "engine/render/Camera.h"'
    fails src/battle/model/nav/Terrain.cpp '#include "engine/effects/ParticleSystem.h"'
    fails src/battle/view/PlantedView.h '#include "engine/ui/Canvas.h"'
    fails src/battle/loop/BattleLogic.cpp '#include <engine/audio/AudioSource.h>'
    fails src/battle/core/MapObject.h '#  include "engine/Gizmos.h"'
    fails src/battle/model/nav/Terrain.cpp '#include "engine/Runtime.h"'
    fails src/battle/detail/BattleHost.h '#include "engine/SceneManager.h"'
    passes src/battle/model/nav/Terrain.cpp '#include "engine/Quaternion.h"'
    passes src/battle/model/unit/UnitHero.cpp '#include "engine/physics/RaycastHit.h"'
    passes src/battle/detail/BattleHost.cpp '#include "engine/SceneManager.h"'
    passes src/battle/model/nav/Terrain.cpp '// #include "engine/render/Camera.h"'
    ;;
  layers)
    clean
    fails src/engine/GameObject.cpp '#include "battle/core/GameData.h"'
    fails src/lockstep/Fix64.cpp '#include "NetPacket.pb.h"'
    fails src/packet/PacketLog.cpp '#include <engine/Log.h>'
    fails src/mvc/Facade.cpp '#include "engine/Log.h"'
    fails src/net/UDPClientUtils.cpp '#include "engine/GameObject.h"'
    fails src/services/util/EngineTools.cpp '#include "platform/SdlWindow.h"'
    fails src/tools/PathGizmos.cpp '#include "platform/GlRenderer.h"'
    fails src/engine/render/Camera.cpp '#include <SDL.h>'
    fails src/battle/model/nav/Terrain.cpp '#include <GL/gl.h>'
    fails src/engine/ui/Canvas.cpp '#include "imgui.h"'
    fails tests/engine/PlantedTest.cpp '#include "services/util/EngineTools.h"'
    fails tests/common/StateHasher.h '#include "platform/SdlWindow.h"'
    fails bench/EngineBench.cpp '#include <SDL2/SDL.h>'
    fails src/stray/Planted.cpp '#include "lockstep/Fix64.h"'
    passes src/net/UDPClientUtils.cpp '#include "services/util/EngineTools.h"'
    passes src/battle/net/SystemNetworkReachability.cpp '#include <net/if.h>'
    passes tests/net/PlantedTest.cpp '#include "engine/GameObject.h"'
    passes app/main.cpp '#include "platform/SdlWindow.h"'
    passes tests/platform/PlantedTest.cpp '#include <SDL.h>'
    # The order is the list's: a layer added to it (hotfix, between scene and
    # shell, unless the list has it already) is checked at its place.
    sed -i -E 's/^([[:space:]]*set\(CLIENT_LAYERS .*)scene shell/\1scene hotfix shell/' "$tree/CMakeLists.txt"
    grep -q 'scene hotfix shell' "$tree/CMakeLists.txt" || {
      echo "FAILED: no layer list to add hotfix to"
      failures=$((failures + 1))
    }
    fails src/hotfix/Host.cpp '#include "shell/Planted.h"'
    fails src/scene/Planted.cpp '#include "hotfix/Host.h"'
    passes src/hotfix/Host.cpp '#include "scene/Planted.h"'
    passes src/shell/Planted.cpp '#include "hotfix/Host.h"'
    ;;
  folders)
    for layer in "${!orders[@]}"; do
      clean "$layer"
    done
    fails src/battle/model/unit/UnitHero.cpp '#include "battle/loop/BattleLogic.h"' battle
    fails src/battle/view/UnitController.h '#include "battle/core/GameData.h"' battle
    fails src/battle/core/GameData.h '#include <battle/loop/BattleLogic.h>' battle
    fails src/battle/Fwd.h '#include "battle/view/UnitController.h"' battle
    fails src/battle/misc/Planted.h '#include "battle/Fwd.h"' battle
    passes src/battle/loop/BattleLogic.cpp '#include "battle/view/UnitController.h"' battle
    passes src/battle/view/UnitController.h '#include "battle/Fwd.h"' battle
    # Layers whose folders come later: each folder after the ones it uses.
    if [ -n "${orders[scene]+set}" ]; then
      fails src/scene/unit/PlantedUnitView.h '#include "scene/hud/PlantedHandDrag.h"' scene
      fails src/scene/detail/PlantedColours.h '#include "scene/pool/PlantedPool.h"' scene
      fails src/scene/stray/Planted.h '#include "scene/detail/PlantedColours.h"' scene
      passes src/scene/hud/PlantedHandDrag.h '#include "scene/unit/PlantedUnitView.h"' scene
      passes src/scene/flow/PlantedFacade.cpp '#include "scene/detail/PlantedColours.h"' scene
    fi
    if [ -n "${orders[tools]+set}" ]; then
      fails src/tools/gizmos/PlantedGizmos.h '#include "tools/bench/PlantedBench.h"' tools
      fails src/tools/PathGizmos.cpp '#include "tools/gizmos/PlantedGizmos.h"' tools
      passes src/tools/scripts/PlantedScript.cpp '#include "tools/panels/PlantedPanel.h"' tools
    fi
    if [ -n "${orders[services]+set}" ]; then
      # Each plant undoes one step of the order, the two broken ties among them.
      fails src/services/util/AtomicFile.cpp '#include "services/detail/BackgroundWorker.h"' services
      fails src/services/detail/HttpsPost.cpp '#include "services/config/GameConfig.h"' services
      fails src/services/config/PlatformPaths.cpp '#include "services/assets/AssetbundleLoader.h"' services
      fails src/services/config/ConfigDataUtils.h '#include "services/store/PurchaseStore.h"' services
      fails src/services/update/VersionMgr.cpp '#include "services/ui/DialogUtils.h"' services
      fails src/services/assets/ABLoader.cpp '#include "services/locale/LocaleManager.h"' services
      fails src/services/sdk/SDKManager.cpp '#include <services/media/AudioManager.h>' services
      fails src/services/media/AudioManager.cpp '#include "services/ServiceComponents.h"' services
      fails src/services/ServiceComponents.cpp '#include "services/testing/RecordingSDKTransport.h"' services
      fails src/services/Fwd.h '#include "services/util/EngineTools.h"' services
      fails src/services/stray/Planted.h '#include "services/Fwd.h"' services
      passes src/services/ServiceComponents.cpp '#include "services/store/PurchaseStore.h"' services
      passes src/services/util/EngineTools.h '#include "services/Fwd.h"' services
      passes src/services/testing/RecordingPurchaseStore.h '#include "services/ServiceComponents.h"' services
      passes src/services/assets/ABLoader.cpp '#include "services/config/LocaleCode.h"' services
      passes src/services/media/AudioManager.cpp '#include "services/locale/LocaleManager.h"' services
    fi
    if [ -n "${orders[shell]+set}" ]; then
      if [ -z "${orders[shell]}" ]; then
        fails src/shell/start/Planted.h '#include <string>' shell
      fi
      passes src/shell/Planted.h '#include "shell/Fwd.h"' shell
    fi
    ;;
  floats)
    clean
    fails src/battle/model/unit/PlantedFloat.cpp 'double planted = 0;'
    fails src/battle/loop/PlantedFloat.h $'#pragma once\nstatic long double planted;'
    fails src/lockstep/PlantedFloat.h 'inline float planted() { return 0; }'
    passes src/battle/model/unit/PlantedFloat.cpp $'// sim-float: a table value\ndouble planted = 0;'
    passes src/battle/net/PlantedFloat.cpp 'double planted = 0;'
    passes src/battle/model/unit/PlantedFloat.cpp '// a float here would be refused'
    ;;
  *)
    echo "unknown guard '$guard'" >&2
    exit 2
    ;;
esac

if [ "$failures" -ne 0 ]; then
  echo "FAILED: $failures plant(s) did not give the guard's answer"
  exit 1
fi
echo "the $guard guard fails on every planted offence"
