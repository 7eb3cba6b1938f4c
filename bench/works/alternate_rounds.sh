# Whole processes side by side, for the comparison scripts of this folder (sourced, not run):
#   alternate_rounds ROUNDS OURS THEIRS
# runs the script OURS, then the script THEIRS (each with bash, its output thrown away), ROUNDS
# times in turn, so that a machine whose speed drifts slows both alike. Prints each round's wall
# seconds and their ratio (ours / theirs), then the median of each column: quote the median ratio.
# A round whose script fails stops everything with its exit status.
alternate_rounds() {
  local rounds=$1 ours=$2 theirs=$3 round start a b
  local -a as=() bs=() ratios=()
  printf '%-6s %10s %10s %8s\n' round ours_s theirs_s ratio
  for ((round = 1; round <= rounds; round++)); do
    start=$EPOCHREALTIME
    bash "$ours" >/dev/null 2>&1 || { echo "round $round: $ours failed" >&2; return 3; }
    a=$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.3f", e - s }')
    start=$EPOCHREALTIME
    bash "$theirs" >/dev/null 2>&1 || { echo "round $round: $theirs failed" >&2; return 3; }
    b=$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.3f", e - s }')
    as+=("$a") bs+=("$b") ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.3f", a / b }')")
    printf '%-6s %10s %10s %8s\n' "$round" "$a" "$b" "${ratios[-1]}"
  done
  median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { printf "%.3f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  printf '%-6s %10s %10s %8s\n' median "$(median "${as[@]}")" "$(median "${bs[@]}")" "$(median "${ratios[@]}")"
}
