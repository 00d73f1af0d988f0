// The game object arrives with the core.
