#!/bin/sh
# Lists the built help file with chmls and checks it: the window type "Main"
# with its contents file, index and start page; every page of the sources;
# every page in the contents; placeholders all filled in; and every link
# between pages (and every anchor a link names) leading somewhere.
# Usage: help_file_test.sh HELP_FILE SOURCE_FOLDER
set -e
chm=$1 sources=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

[ -f "$chm" ] || { echo "FAIL: no help file $chm"; exit 1; }
chmls -p -n list "$chm" >"$scratch/listing" 2>/dev/null
chmls printwindows "$chm" >"$scratch/windows" 2>/dev/null

# The window type the program opens, and what it shows.
for field in "WindowType:Main" "TOC File:contents.hhc" "Index File:index.hhk" \
             "Default File:index.html"; do
  grep -Eq "${field%%:*} +: ${field#*:} " "$scratch/windows" || fail "window type: no ${field%%:*} ${field#*:}"
done
for file in contents.hhc index.hhk help.css; do
  grep -qx "/$file" "$scratch/listing" || fail "$file is not in the help file"
done

# Every page written is compiled in.
pages=0
for source in "$sources"/*.html; do
  page=$(basename "$source")
  pages=$((pages + 1))
  grep -qx "/$page" "$scratch/listing" || fail "page $page is not in the help file"
done

mkdir "$scratch/files"
chmls extractall "$chm" "$scratch/files" >/dev/null 2>&1
cd "$scratch/files"

for page in *.html; do
  grep -q "name=\"Local\" value=\"$page\"" contents.hhc || fail "$page is not in the contents"
  grep -q "<title>[^<]" "$page" || fail "$page has no title"
done
if grep -l '@[A-Z_]*@' -- *.html *.hhc *.hhk >/dev/null; then
  fail "placeholders left in $(grep -l '@[A-Z_]*@' -- *.html *.hhc *.hhk | tr '\n' ' ')"
fi

# Links: href and src in the pages, Local in the contents and the index.
links=0
for file in *.html *.hhc *.hhk; do
  grep -Eo '(href|src)="[^"]*"|name="Local" value="[^"]*"' "$file" |
    sed -E 's/.*"([^"]*)"$/\1/' >"$scratch/targets" || true
  while read -r target; do
    case "$target" in
      http:* | https:* | mailto:*) continue ;;
    esac
    links=$((links + 1))
    page=${target%%#*}
    [ -n "$page" ] || page=$file
    if [ ! -f "$page" ]; then
      fail "$file links to $target: no such page"
    elif [ "$page" != "$target" ] && ! grep -q "id=\"${target#*#}\"" "$page"; then
      fail "$file links to $target: no such anchor"
    fi
  done <"$scratch/targets"
done

echo "$chm: $pages pages, $links links checked, $failures failures"
[ "$failures" -eq 0 ]
