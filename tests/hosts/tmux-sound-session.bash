# Sourced by the terminal tests that listen to the game: skipped (status 77) without tmux or the
# sound tools; the panes' sound settings only what each pane is given; the tmux session
# (tmux-session.bash) and the sound servers (sound-server.bash), each in a folder of $work, all
# ended with it (end_sound_session, for a test that ends more of its own first).
#   $1 of the caller: the game binary; $2: what the test is called.

command -v tmux >/dev/null || { echo "skipped: tmux is not installed"; exit 77; }
source "$(dirname "${BASH_SOURCE[0]}")/sound-server.bash"
sound_tools_present || { echo "skipped: pulseaudio, parec or python3 is not installed"; exit 77; }
unset PULSE_SERVER PULSE_CLIENTCONFIG SSH_CONNECTION MOLVENTARIK_SOUND SDL_AUDIODRIVER XDG_RUNTIME_DIR
source "$(dirname "${BASH_SOURCE[0]}")/tmux-session.bash" "$1" "$2"
end_sound_session() {
  end_sound_servers "$work"/*/
  end_tmux_session
}
trap end_sound_session EXIT
