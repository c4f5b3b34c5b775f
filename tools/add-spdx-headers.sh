#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quorvel developers
# SPDX-License-Identifier: MIT
#
# Gives every tracked file that can hold a comment the two REUSE lines (copyright and licence)
# at its top, in that file's comment syntax: after a shebang or an XML declaration, before
# everything else. Files that already name a licence are left alone, so running it twice
# changes nothing. Files that cannot hold a comment (bitmaps, fuzz inputs, credits) are
# declared in .reuse/dep5 instead; the licence texts in LICENSES/ need nothing.
# Usage: tools/add-spdx-headers.sh [file...]   (default: every file git tracks)
set -euo pipefail
cd "$(git rev-parse --show-toplevel)"

copyright=${QUORVEL_COPYRIGHT:-2026 The Quorvel developers}
licence=${QUORVEL_LICENCE:-MIT}
# Split so that REUSE does not read this script's own text as a tag.
tag_copyright="SPDX-FileCopyrightText"":"
tag_licence="SPDX-License-Identifier"":"

# Prints the comment opener and closer for a file, or nothing when it takes no comment.
comment_style() {
  local file=$1 name=${1##*/}
  name=${name%.in} # a template takes the comments of what it becomes
  case $name in
  *.cpp | *.cc | *.c | *.h | *.hpp) echo '//|' ;;
  *.md | *.xml | *.svg | *.qrc | *.html) echo '<!--| -->' ;;
  *.[1-9]) echo '.\"|' ;;
  CMakeLists.txt | *.cmake | *.sh | *.py | *.toml | *.yml | *.yaml | *.desktop | *.supp | \
    .gitignore | .clang-format | .gitattributes | dep5) echo '#|' ;;
  *)
    if [ "$(head -c2 "$file")" = '#!' ]; then echo '#|'; fi
    ;;
  esac
}

skipped=()
add_header() {
  local file=$1 style open close first
  case $file in LICENSES/* | LICENSE | .reuse/dep5) return ;; esac
  [ -f "$file" ] && [ ! -L "$file" ] || return 0
  head -n 20 "$file" | grep -qF "$tag_licence" && return 0
  style=$(comment_style "$file")
  if [ -z "$style" ]; then
    skipped+=("$file")
    return 0
  fi
  open=${style%%|*}
  close=${style#*|}
  local header
  header=$(printf '%s %s %s%s\n%s %s %s%s' "$open" "$tag_copyright" "$copyright" "$close" \
    "$open" "$tag_licence" "$licence" "$close")

  local out
  out=$(mktemp)
  first=$(head -n1 "$file")
  # A shebang or an XML declaration must stay on the first line.
  if [[ $first == '#!'* || $first == '<?xml'* ]]; then
    {
      printf '%s\n%s\n' "$first" "$header"
      tail -n +2 "$file"
    } >"$out"
  else
    # A blank line keeps the header apart from a file's own opening comment.
    { printf '%s\n\n' "$header"; cat "$file"; } >"$out"
  fi
  # Keep the file's mode (scripts stay executable).
  cat "$out" >"$file"
  rm -f "$out"
  echo "added: $file"
}

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files)
fi
for file in "${files[@]}"; do
  add_header "$file"
done
if [ ${#skipped[@]} -gt 0 ]; then
  printf 'no comment syntax known, left for .reuse/dep5: %s\n' "${skipped[@]}"
fi
