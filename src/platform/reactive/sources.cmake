# Header-only module.
