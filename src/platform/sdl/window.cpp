// The SDL2 backend lives here.
