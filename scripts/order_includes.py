#!/usr/bin/env python3
"""Regroups the leading include block of each file: the file's own header,
its own layer, lower layers (and generated headers), third party, std.
With --check, changes nothing and fails when a file is out of that order."""
import os, re, sys

LAYERS = {'lockstep','packet','engine','platform','mvc','services','net','battle','scene','shell','tools'}

def layer_of(path):
    parts = path.split('/')
    if parts[0] == 'src' and len(parts) > 2:
        return parts[1]
    return None

def classify(line, path, own_layer, stem):
    m = re.match(r'#include\s+([<"])([^>"]+)[>"]', line)
    kind, name = m.group(1), m.group(2)
    if kind == '"':
        base = os.path.splitext(os.path.basename(name))[0]
        if base == stem and path.endswith('.cpp') and ('/' not in name or name.split('/')[0] in LAYERS):
            return 0
        first = name.split('/')[0] if '/' in name else None
        if first is None:
            return 1 if not name.endswith('.pb.h') else 2   # local test helpers / generated
        if own_layer and first == own_layer:
            return 1
        return 2
    if '/' in name or name.endswith('.h') or name.endswith('.hpp'):
        return 3
    return 4

def process(path, check=False):
    lines = open(path).read().split('\n')
    start = next((i for i, l in enumerate(lines) if l.startswith('#include')), None)
    if start is None:
        return False
    end = start
    while end < len(lines) and (lines[end].startswith('#include') or lines[end].strip() == ''):
        end += 1
    while end > start and lines[end - 1].strip() == '':
        end -= 1
    region = [l for l in lines[start:end] if l.strip()]
    if any(not l.startswith('#include') for l in region):
        return False
    own = layer_of(path)
    stem = os.path.splitext(os.path.basename(path))[0]
    groups = {}
    for l in region:
        groups.setdefault(classify(l, path, own, stem), []).append(l)
    out = []
    for k in sorted(groups):
        if out:
            out.append('')
        out.extend(groups[k])
    new = lines[:start] + out + lines[end:]
    if new != lines:
        if not check:
            open(path, 'w').write('\n'.join(new))
        return True
    return False

check = '--check' in sys.argv[1:]
changed = [p for p in sys.argv[1:] if p != '--check' and process(p, check)]
if check:
    for p in changed:
        print(f'{p}: includes out of order (own header, own layer, lower layers, third party, std)')
    sys.exit(1 if changed else 0)
print(f'{len(changed)} files regrouped')
