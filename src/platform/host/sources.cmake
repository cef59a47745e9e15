# Header-only module: the seam every engine module installs through.
