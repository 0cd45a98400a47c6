#!/usr/bin/env bash
# The 50-row render of chart_bench natively and under node, side by side in
# one run, with the page module's size and load times. Targets: at most 5 µs
# natively, and node at most 1.5 times the native time. Both sides are read
# as their least CPU time per render over several samples (Google
# Benchmark's repetitions natively, three runs of web_render under node),
# the figure a busy machine disturbs least; the machine's load average is
# printed beside them.
#
# Usage: bench/web_render.sh NATIVE_BUILD WEB_BUILD
set -euo pipefail
native=$1
web=$2
node=${NODE:-node}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$native/chart_bench" --benchmark_filter=BM_Render --benchmark_repetitions=10 \
  --benchmark_format=json >"$work/native.json" 2>/dev/null
for run in 1 2 3; do "$node" "$web/web_render.js"; done >"$work/web.txt"

"$node" - "$work/native.json" "$work/web.txt" <<'SCRIPT'
const fs = require('fs');
const [nativeFile, webFile] = process.argv.slice(2);
const least = {};
for (const b of JSON.parse(fs.readFileSync(nativeFile)).benchmarks) {
  if (b.run_type !== 'iteration') continue;
  const name = b.run_name ?? b.name;
  least[name] = Math.min(least[name] ?? Infinity, b.cpu_time);
}
const web = {};
for (const line of fs.readFileSync(webFile, 'utf8').trim().split('\n')) {
  const [name, , , , , , cpu] = line.split(' ');
  web[name] = Math.min(web[name] ?? Infinity, Number(cpu));
}
const targets = { nativeMicroseconds: 5, ratio: 1.5 };
const mark = met => (met ? 'ok' : 'MISSED');
console.log(`load average ${require('os').loadavg().map(l => l.toFixed(2)).join(' ')}`);
for (const name of Object.keys(least)) {
  const ratio = web[name] / least[name];
  console.log(`${name.padEnd(17)} ` +
    `native ${least[name].toFixed(2)} µs (target <= ${targets.nativeMicroseconds} µs: ` +
    `${mark(least[name] <= targets.nativeMicroseconds)}), ` +
    `node ${web[name].toFixed(2)} µs, ${ratio.toFixed(2)}x ` +
    `(target <= ${targets.ratio}x: ${mark(ratio <= targets.ratio)})`);
}
SCRIPT

size() { stat -c %s "$1"; }
wasm=$(size "$web/quillmark-core.wasm")
glue=$((wasm + $(size "$web/quillmark-core.mjs") + $(size "$web/quillmark.mjs")))
echo "page module: quillmark-core.wasm $wasm bytes, with its JavaScript $glue bytes (limit 300000)"
"$node" "$(dirname "$0")/web_load.mjs" "$web"
