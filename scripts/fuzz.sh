#!/usr/bin/env bash
# Builds (when needed) and runs the libFuzzer targets of tests/fuzz with clang 16:
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]   one target, e.g. open_document
#   scripts/fuzz.sh all SECONDS [libFuzzer options...]      each target in turn
#   scripts/fuzz.sh list                                    the target names
# Environment: FUZZ_BUILD_DIR (build-fuzz), FUZZ_FORK (0: workers running side by side),
#   FUZZ_BUILD_JOBS (nproc: compile jobs).
# Inputs found so far stay in $FUZZ_BUILD_DIR/corpus/TARGET and are read again on the next run;
# crashes, hangs (over 10 s) and allocations over 2 GiB end the run and are written to
# $FUZZ_BUILD_DIR/findings/TARGET/. Starting inputs come from tests/fuzz/seeds, tests/data and,
# when it is beside the repository, the shared corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(open_document inspect_document content_parse redact_content field_shapes decode_flate decode_lzw
         decode_ascii_hex decode_ascii85 decode_run_length cmap font_program formcalc_parse settings automation_request
         open_request der certificate cms private_key timestamp
         revocation xml_tree xfa_template xfa_layout xfa_script_form xfa_picture pkcs12 print_ready_pdf
         page_analysis signature_fields signature_validation js_text jpeg_samples photo_orientation
         image_files image_export accessibility hidden_texts form_data structure_blocks)

what="${1:-}"
if [ "$what" = list ]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
if [ -z "$what" ] || [ -z "${2:-}" ]; then
  echo "usage: scripts/fuzz.sh TARGET|all SECONDS [libFuzzer options...] (scripts/fuzz.sh list)" >&2
  exit 2
fi
seconds="$2"
shift 2
if [ "$what" != all ] && ! printf '%s\n' "${targets[@]}" | grep -qx "$what"; then
  echo "unknown fuzz target: $what (scripts/fuzz.sh list)" >&2
  exit 2
fi

bash scripts/install-deps.sh

build_dir="${FUZZ_BUILD_DIR:-build-fuzz}"
build_jobs="${FUZZ_BUILD_JOBS:-$(nproc)}"
corpus_dir="../shared/corpus"
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
    -DFOLIONIX_FUZZ=ON -DFOLIONIX_FONTS_DIR= >/dev/null
fi
if [ "$what" = all ]; then
  cmake --build "$build_dir" -j "$build_jobs" --target fuzz_all
else
  cmake --build "$build_dir" -j "$build_jobs" --target "fuzz_$what" fuzz_seeds
fi

# Starting inputs gathered from the PDFs once per build folder.
seeds="$build_dir/seeds"
if [ ! -d "$seeds" ]; then
  mkdir -p "$seeds.tmp"
  "$build_dir/tests/fuzz/fuzz_seeds" "$seeds.tmp" "$corpus_dir" tests/data >/dev/null
  mv "$seeds.tmp" "$seeds"
fi

# Stack traces with names: clang 16's runtime does not find the symbolizer of another version
# on its own.
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ]; then
  for symbolizer in llvm-symbolizer-16 llvm-symbolizer-14 llvm-symbolizer; do
    if command -v "$symbolizer" >/dev/null; then
      export ASAN_SYMBOLIZER_PATH="$(command -v "$symbolizer")"
      break
    fi
  done
fi

seed_folders() {
  local target="$1"
  for folder in "tests/fuzz/seeds/$target" "$seeds/$target"; do
    if [ -d "$folder" ]; then echo "$folder"; fi
  done
  case "$target" in
    open_document)
      if [ -d "$corpus_dir" ]; then
        for folder in "$corpus_dir"/*/; do
          # Multi-megabyte files make each run slow without reaching code the others miss.
          if [ "$(basename "$folder")" != big ]; then echo "${folder%/}"; fi
        done
      fi
      ;;
    font_program) echo tests/data/fonts ;;
    inspect_document)
      # Files with fonts, forms, attachments, outlines and damaged structure.
      for folder in structure forms fonts annots tagged damaged; do
        if [ -d "$corpus_dir/$folder" ]; then echo "$corpus_dir/$folder"; fi
      done
      ;;
    accessibility)
      # Tagged files, forms and nested content, and untagged text pages to tag.
      for folder in tagged forms filters structure; do
        if [ -d "$corpus_dir/$folder" ]; then echo "$corpus_dir/$folder"; fi
      done
      ;;
    image_export)
      # Pictures of every coding, colour space and mask.
      for folder in filters annots damaged; do
        if [ -d "$corpus_dir/$folder" ]; then echo "$corpus_dir/$folder"; fi
      done
      ;;
    print_ready_pdf)
      # Small files with boxes, turns, inherited entries and damaged tables.
      for folder in pages structure damaged; do
        if [ -d "$corpus_dir/$folder" ]; then echo "$corpus_dir/$folder"; fi
      done
      ;;
    page_analysis)
      # Pages of text turned every way, forms drawing forms, and the content streams of the
      # corpus.
      for folder in pages structure fonts forms; do
        if [ -d "$corpus_dir/$folder" ]; then echo "$corpus_dir/$folder"; fi
      done
      if [ -d "$seeds/content_parse" ]; then echo "$seeds/content_parse"; fi
      ;;
    signature_fields|signature_validation)
      if [ -d "$corpus_dir/signatures" ]; then echo "$corpus_dir/signatures"; fi
      ;;
    der|certificate|private_key|pkcs12)
      # Certificates, keys and digital-ID files of the signature test PKI.
      if [ -d "$corpus_dir/signatures/pki" ]; then
        find "$corpus_dir/signatures/pki" -type d
      fi
      ;;
    cms|timestamp)
      # The signatures of the corpus's signed files, as pdfsig dumps them: the document time
      # stamps among them are tokens.
      if [ -d "$corpus_dir/signatures" ] && command -v pdfsig >/dev/null; then
        local dumps="$build_dir/seeds-cms"
        if [ ! -d "$dumps" ]; then
          mkdir -p "$dumps"
          for pdf in "$corpus_dir"/signatures/*.pdf; do
            local pdf_path
            pdf_path="$(realpath "$pdf")"
            (cd "$dumps" && pdfsig -dump "$pdf_path" >/dev/null 2>&1 || true)
          done
        fi
        echo "$dumps"
      fi
      ;;
  esac
}

run_one() {
  local target="$1"
  shift
  local work="$build_dir/corpus/$target"
  local findings="$build_dir/findings/$target"
  mkdir -p "$work" "$findings"
  local parallel=()
  if [ "${FUZZ_FORK:-0}" -gt 0 ]; then parallel=(-fork="$FUZZ_FORK"); fi
  mapfile -t inputs < <(seed_folders "$target")
  echo "== fuzz_$target for ${seconds} s"
  "$build_dir/tests/fuzz/fuzz_$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=2048 \
    -max_len=262144 -print_final_stats=1 -artifact_prefix="$findings/" \
    "${parallel[@]}" "$@" "$work" "${inputs[@]}"
}

if [ "$what" != all ]; then
  run_one "$what" "$@"
  exit
fi
failed=()
for target in "${targets[@]}"; do
  if ! run_one "$target" "$@"; then failed+=("$target"); fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz targets that found a fault: ${failed[*]} (inputs in $build_dir/findings)" >&2
  exit 1
fi
