#!/usr/bin/env bash
# Installs the files of one reference work (a static work with its presearch index, or a dynamic
# work) into a works folder as one step:
#   bash scripts/install-work.sh FOLDER FILE...
# Everything is done under the folder's lock, the lock every engine start takes before it looks
# at the folder (an install waits for a start, and a start for an install):
#   1. an install that a killed run left half done (its record NAME.install complete) is
#      completed: each copy it lists that is still there is renamed into place; a record that is
#      not complete is removed;
#   2. each FILE that differs from the one installed is copied beside its place as NAME.part and
#      written through to the disk (a file equal to the one installed is left alone);
#   3. the record BASE.install (BASE: the first copied file's name without its extension) lists
#      the copies and is written through with the folder (doc/formats/install_record.md);
#   4. each copy is renamed over its NAME, the folder written through, the record removed and the
#      folder written through.
# A run killed before the record is complete leaves copies without a record, which the next
# engine start removes as pieces; killed after, it leaves a record that the next engine start
# or run of this script completes. So every start sees all the files old or all of them new.
# Each FILE is one of the system's own work files: its name ends in .KSR, .KIX, .KDR, .KXR or
# .KAR (any letter case), which every engine start reads in a record whatever database libraries
# are registered, does not start with a dot and holds no control character or backslash.
# Exit status: 0 installed; 1 a bad command line; 3 a copy, write or rename failed (a record that
# was written stays, for the next start or run to complete).
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: bash scripts/install-work.sh FOLDER FILE..." >&2; exit 1; }
folder=$1
shift
[ -d "$folder" ] || { echo "install-work.sh: no folder $folder" >&2; exit 1; }
record_start="Veldaro install 1"
record_limit=65536

# Whether a name may be installed and listed in a record.
work_name() {
  local name=$1
  [ ${#name} -ge 1 ] && [ ${#name} -le 255 ] || return 1
  case $name in .* | */* | *\\* | *[[:cntrl:]]*) return 1 ;; esac
  local pattern='.\.([Kk][Ss][Rr]|[Kk][Ii][Xx]|[Kk][Dd][Rr]|[Kk][Xx][Rr]|[Kk][Aa][Rr])$'
  [[ $name =~ $pattern ]]
}
for file in "$@"; do
  work_name "$(basename "$file")" || { echo "install-work.sh: $file is no work file" >&2; exit 1; }
  [ -f "$file" ] || { echo "install-work.sh: no file $file" >&2; exit 1; }
done

# The names a complete record lists (one a line); status 1 when the record is not complete.
record_names() {
  local record=$1 size lines count i
  [ -f "$record" ] && [ ! -L "$record" ] || return 1
  size=$(stat -c %s "$record")
  [ "$size" -gt 0 ] && [ "$size" -le $record_limit ] || return 1
  # The last byte is a line feed and no byte is a zero (which bash would drop from a line).
  [ -z "$(tail -c 1 "$record")" ] && [ "$(tr -d '\000' <"$record" | wc -c)" -eq "$size" ] || return 1
  mapfile -t lines <"$record"
  count=${#lines[@]}
  [ "$count" -ge 3 ] && [ "${lines[0]}" = "$record_start" ] && [ "${lines[count - 1]}" = "end $((count - 2))" ] ||
    return 1
  for ((i = 1; i < count - 1; ++i)); do work_name "${lines[i]}" || return 1; done
  printf '%s\n' "${lines[@]:1:count-2}"
}

# The rest under the folder's lock, held until the script ends, however it ends.
exec 9<"$folder"
flock 9

# 1. The installs of killed runs.
shopt -s nullglob nocaseglob
for record in "$folder"/?*.install; do
  if names=$(record_names "$record"); then
    while IFS= read -r name; do
      part=$folder/$name.part
      if [ -f "$part" ] && [ ! -L "$part" ]; then
        mv -fT "$part" "$folder/$name" || { echo "install-work.sh: $part could not be put in place" >&2; exit 3; }
      fi
    done <<<"$names"
    sync "$folder"
  fi
  rm -f "$record"
  sync "$folder"
done
shopt -u nullglob nocaseglob

# 2. The copies.
names=()
for file in "$@"; do
  name=$(basename "$file")
  if cmp -s "$file" "$folder/$name"; then continue; fi
  part=$folder/$name.part
  if ! { rm -f "$part" && cp "$file" "$part" && sync "$part"; }; then
    rm -f "$part"
    for made in "${names[@]}"; do rm -f "$folder/$made.part"; done
    echo "install-work.sh: $file could not be copied to $part" >&2
    exit 3
  fi
  names+=("$name")
done
[ ${#names[@]} -gt 0 ] || exit 0

# 3. The record.
record=$folder/${names[0]%.*}.install
if ! { rm -f "$record" && { echo "$record_start"; printf '%s\n' "${names[@]}"; echo "end ${#names[@]}"; } >"$record" &&
  sync "$record" && sync "$folder"; }; then
  rm -f "$record"
  for made in "${names[@]}"; do rm -f "$folder/$made.part"; done
  echo "install-work.sh: the record $record could not be written" >&2
  exit 3
fi

# 4. The renames.
for name in "${names[@]}"; do
  mv -fT "$folder/$name.part" "$folder/$name" ||
    { echo "install-work.sh: $folder/$name.part could not be put in place" >&2; exit 3; }
done
sync "$folder"
rm -f "$record"
sync "$folder"
