#!/usr/bin/python3
"""Lists the mutable globals and function statics of the given layer folders, and fails when there are
any besides each layer's one documented registry (given as file:variable). Constants are fine.

    no_mutable_state.py ROOT windows,course,data data/Snapshot.cpp:cursors
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
folders = sys.argv[2].split(',')
allowed = set(sys.argv[3].split(',')) if len(sys.argv) > 3 and sys.argv[3] else set()

function_static = re.compile(r'^\s+static\s+(?!const\b|constexpr\b)([^=;(]+?)\s+(\w+)\s*(=[^;]*|\{[^;]*\})?;')
namespace_scope = re.compile(
    r'^(?:inline\s+|static\s+)?(?!const\b|constexpr\b|inline\s+const|inline\s+constexpr|static\s+const|'
    r'static\s+constexpr|using\b|class\b|struct\b|enum\b|namespace\b|template\b|typedef\b|extern\b|'
    r'friend\b|return\b|public\b|private\b|protected\b|Q_\w+|#)([A-Za-z_][\w:<>,\s*&]*?)\s+[*&]*(\w+)\s*'
    r'(=[^;(]*|\{[^;(]*\})?;\s*$')

found = []
for folder in folders:
    for path in sorted((root / folder).rglob('*')):
        if path.suffix not in ('.cpp', '.h'):
            continue
        depth = 0
        for number, raw in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
            line = re.sub(r'//.*', '', raw)
            relative = path.relative_to(root).as_posix()
            for pattern in (function_static, namespace_scope):
                match = pattern.match(line)
                if match and '(' not in match.group(1):
                    name = match.group(2)
                    if f'{relative}:{name}' not in allowed:
                        found.append(f'{relative}:{number}: {raw.strip()}')
for entry in found:
    print(entry)
sys.exit(1 if found else 0)
