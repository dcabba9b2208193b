#!/usr/bin/env bash
# Renders the committed PNG icons: run by hand after changing catpractice.svg or catpractice-16.xpm.
# Needs ImageMagick. The build only copies the PNGs, so it needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"

# Metadata and timestamps stripped, so that an unchanged drawing renders to the same bytes.
png_opts=(-strip -define "png:exclude-chunks=date,time")

# Drawn at 1024 px and scaled down: ImageMagick's own SVG renderer smooths edges poorly.
for size in 32 48 64 128 256; do
  convert -background none -density 384 catpractice.svg -filter Triangle -resize "${size}x${size}" \
    "${png_opts[@]}" "PNG32:catpractice-${size}.png"
done
# 16 px is drawn pixel by pixel.
convert catpractice-16.xpm "${png_opts[@]}" PNG32:catpractice-16.png

identify catpractice-*.png
