#!/usr/bin/env bash
# Fetches the published line-icon package the interface's icon set draws 114 of its icons from,
# checks it against the pinned checksum and unpacks only the drawings data/icons/icons.tsv names
# (plus the package's licence) into a cache folder outside the source tree. The build embeds them
# (src/ui_services/CMakeLists.txt) and stops with a message when they are missing.
# Quick when the cache is complete: it asks the network only when a drawing is missing.
# Environment: FOLIONIX_ICON_CACHE (~/.cache/folionix): where the package is kept.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
package=lucide-static
version=1.48.0
sha256=3c2ecda3d25f6a9692d83f8036d9a526f7da584a51af74cd16eda4498c5c33d8
cache="${FOLIONIX_ICON_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/folionix}"
target="$cache/$package-$version"

mapfile -t names < <(awk -F'\t' '!/^#/ && $2 == "lucide" { print $1 }' "$here/../data/icons/icons.tsv")
complete=1
for name in "${names[@]}"; do
  [ -f "$target/icons/$name.svg" ] || { complete=0; break; }
done
[ -f "$target/LICENSE" ] || complete=0
if [ "$complete" -eq 1 ]; then
  exit 0
fi

# Debian's npm only when no npm is there at all (a machine may carry its own Node.js).
if ! command -v npm >/dev/null; then
  echo "installing: npm"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi
mkdir -p "$cache"
work="$(mktemp -d "$cache/.fetch.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo "fetching $package@$version"
(cd "$work" && npm pack --silent "$package@$version" >/dev/null)
tarball="$work/$package-$version.tgz"
actual="$(sha256sum "$tarball" | cut -d' ' -f1)"
if [ "$actual" != "$sha256" ]; then
  echo "fetch-icons: $package-$version.tgz has sha256 $actual, expected $sha256" >&2
  exit 1
fi
members=(package/LICENSE)
for name in "${names[@]}"; do members+=("package/icons/$name.svg"); done
tar -xzf "$tarball" -C "$work" "${members[@]}"
mkdir -p "$work/out/icons"
mv "$work/package/LICENSE" "$work/out/LICENSE"
mv "$work/package/icons/"*.svg "$work/out/icons/"
# Swapped in whole, so an interrupted fetch never leaves a half-filled folder behind.
rm -rf "$target"
mv "$work/out" "$target"
echo "icons: ${#names[@]} drawings in $target"
