#pragma once

// The program icon's pictures as premultiplied ARGB pixels, made at build time from
// resources/icons (tools/iconpixels.cpp), smallest first.
namespace IconPixels {

struct Picture
{
    int size; // width and height
    const unsigned int *pixels;
};

extern const Picture pictures[];
extern const int pictureCount;

} // namespace IconPixels
