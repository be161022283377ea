# Sourced by every script of tools/ before it does anything: "SCRIPT --help" (or -h) as the first
# argument prints the comment at the top of the script, which says what it does and how it is
# called, and ends the script. Any later --help is the script's to pass on.
case ${1:-} in
  --help | -h)
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0"
    exit 0
    ;;
esac
