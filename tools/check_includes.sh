#!/usr/bin/env bash
# Fails when a project include reaches up the layers: app -> game -> content -> sdk -> engine
# (left may include right), and inside two of them:
#   game/:   scenes -> menu, play -> popup -> ads -> vehicle, ride -> level -> kit, progress
#   engine/: platform -> render -> ui -> tween, anim, nav, prefs, input, audio, physics -> core
# (a folder may include its own files and any folder further right; folders side by side may
# not include each other). Tests, benchmarks and tools may include anything. Prints
# "FILE:LINE: includes "TARGET": ..." for every crossing and exits 1 if any.
#   tools/check_includes.sh [ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"

find app game content sdk engine -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    sort -z | { xargs -0 grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' /dev/null || true; } |
    awk '
    BEGIN {
        split("app game content sdk engine", L, " ")
        for (i in L) layer[L[i]] = i
        # The order inside a layer: one rank a step, folders of one step side by side.
        order["game"] = "scenes menu:play popup ads vehicle:ride level kit:progress"
        order["engine"] = "platform render ui tween:anim:nav:prefs:input:audio:physics core"
        for (top_ in order) {
            n = split(order[top_], G, " ")
            for (i = 1; i <= n; i++) {
                m = split(G[i], same, ":")
                for (j = 1; j <= m; j++) rank[top_ "/" same[j]] = i
            }
        }
        bad = 0
    }
    function folder(p,   parts) { split(p, parts, "/"); return parts[1] "/" parts[2] }
    function top(p) { sub(/\/.*/, "", p); return p }
    # A quoted include that names no layer is looked up next to the including file; an angled
    # one counts only when it names a layer.
    function resolve(file, target,   dir, parts, out, n, i, k) {
        if (top(target) in layer || angled) return target
        dir = file; sub(/[^\/]*$/, "", dir)
        n = split(dir target, parts, "/"); k = 0
        for (i = 1; i <= n; i++) {
            if (parts[i] == "" || parts[i] == ".") continue
            if (parts[i] == "..") { if (k > 0) k--; continue }
            out[++k] = parts[i]
        }
        target = ""
        for (i = 1; i <= k; i++) target = target (i > 1 ? "/" : "") out[i]
        return target
    }
    function report(msg) { print msg; bad = 1 }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        target = rest; sub(/^[^"<]*["<]/, "", target); sub(/[">].*$/, "", target)
        angled = rest ~ /include[[:space:]]*</
        if (top(file) in order && !(folder(file) in rank) && !(folder(file) in unknown)) {
            unknown[folder(file)] = 1
            report(file ": " folder(file) "/ is not in the order of " top(file) "/ folders (tools/check_includes.sh)")
        }
        path = resolve(file, target)
        if (!(top(path) in layer)) next  # a system or third-party header
        if (layer[top(path)] < layer[top(file)]) {
            report(file ":" line ": includes \"" target "\": " top(file) "/ may not include " top(path) "/")
            next
        }
        if (top(file) != top(path) || !(top(file) in order) || folder(file) == folder(path)) next
        if (!(folder(file) in rank) || !(folder(path) in rank)) next
        if (rank[folder(path)] <= rank[folder(file)])
            report(file ":" line ": includes \"" target "\": " folder(file) "/ may not include " folder(path) "/")
    }
    END { exit bad }'
