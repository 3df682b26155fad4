# Sourced by the tests' scripts, bash's and sh's: the game's words and the lengths of its sounds
# as the build took them from the game itself (facts.sh, written by the game-facts tool; ctest
# names it in MOLVENTARIK_FACTS), so that no script writes them again.
if [ -z "${MOLVENTARIK_FACTS:-}" ] || [ ! -r "$MOLVENTARIK_FACTS" ]; then
  echo "the game's facts are missing: MOLVENTARIK_FACTS='${MOLVENTARIK_FACTS:-}' (ctest names the build's facts.sh)" >&2
  exit 1
fi
# shellcheck source=/dev/null
. "$MOLVENTARIK_FACTS"
