#!/bin/sh
# Regenerates municipios.csv from the municipality table that ships inside the
# @brazilian-utils/brazilian-utils npm package (MIT). The package is fetched into a
# throw-away folder and never lands in the repository.
#
# Usage: erp_standin/seed/make_municipios.sh [version]   (default 2.4.0)
set -eu

version="${1:-2.4.0}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "@brazilian-utils/brazilian-utils@$version" >/dev/null)
tar -xzf "$work"/brazilian-utils-brazilian-utils-"$version".tgz -C "$work"

node --input-type=module - "$work/package/dist/get-municipalities.js" "$here/municipios.csv" <<'JS'
import { writeFileSync } from "node:fs";
import { pathToFileURL } from "node:url";

const [source, target] = process.argv.slice(2);
const { getMunicipalities } = await import(pathToFileURL(source).href);

const rows = getMunicipalities();
const collator = new Intl.Collator("pt-BR");
const seen = new Set();
for (const m of rows) {
  if (!/^\d{7}$/.test(m.code)) throw new Error(`bad IBGE code: ${m.code}`);
  if (!/^[A-Z]{2}$/.test(m.stateCode)) throw new Error(`bad UF: ${m.stateCode}`);
  if (/[;"\r\n]/.test(m.name) || m.name.trim() !== m.name || m.name === "")
    throw new Error(`name unfit for the CSV: ${JSON.stringify(m.name)}`);
  if (seen.has(m.code)) throw new Error(`duplicate IBGE code: ${m.code}`);
  seen.add(m.code);
}
rows.sort((a, b) =>
  a.stateCode < b.stateCode ? -1 : a.stateCode > b.stateCode ? 1
    : collator.compare(a.name, b.name) || a.code.localeCompare(b.code));

const lines = ["ibge;nome;uf", ...rows.map((m) => `${m.code};${m.name};${m.stateCode}`)];
writeFileSync(target, lines.join("\n") + "\n", "utf8");
console.log(`${rows.length} municipalities written to ${target}`);
JS
