# Sourced by test.sh: lists what the run left in the machine's shared places (/tmp, ~/.cache,
# ~/.local/share, ~/.config and $XDG_RUNTIME_DIR). Their entries are noted now, before the other
# phases; when test.sh ends, the entries that are new and still there are listed (the run's own
# services, which stop at the same time, left out). Each test program runs on folders of its own
# (scripts/test-display.sh), which go with it, so what shows here came from elsewhere: a phase of
# test.sh, or a program that writes to a fixed place. On a machine where other work runs at the
# same time, what that work made shows too, so this lists and fails nothing. Never exits.
vqpo_leftover_entries() {
  local place
  for place in /tmp "$HOME/.cache" "$HOME/.local/share" "$HOME/.config" ${XDG_RUNTIME_DIR:+"$XDG_RUNTIME_DIR"}; do
    [ -d "$place" ] || continue
    find "$place" -mindepth 1 -maxdepth 1 2>/dev/null || true
  done | sort
}

VQPO_LEFTOVERS_BEFORE=$(mktemp "${TMPDIR:-/tmp}/vqpo-leftovers.XXXXXX")
vqpo_leftover_entries >"$VQPO_LEFTOVERS_BEFORE"

vqpo_leftovers() {
  local new display=${DISPLAY:-}
  # The run's own files and the services still stopping: the list itself, the phases' summary,
  # the display of test.sh, the print scheduler's socket folder.
  new=$(vqpo_leftover_entries | comm -13 "$VQPO_LEFTOVERS_BEFORE" - |
          grep -v -x -F -e "$VQPO_LEFTOVERS_BEFORE" -e "${VQPO_PHASE_FILE:-/}" -e "${VQPO_CUPS_SOCKDIR:-/}" \
                        -e "/tmp/.X${display#:}-lock") || true
  rm -f "$VQPO_LEFTOVERS_BEFORE"
  if [ -n "$new" ]; then
    echo "== leftovers: new outside the build folders since the run began (also what other work made meanwhile):"
    printf '%s\n' "$new" | sed -n '1,40s/^/  /p'
  else
    echo "== leftovers: nothing new in /tmp, ~/.cache, ~/.local/share, ~/.config${XDG_RUNTIME_DIR:+ or $XDG_RUNTIME_DIR}"
  fi
  return 0
}
VQPO_STOP_HOOKS="${VQPO_STOP_HOOKS:-} vqpo_leftovers"
