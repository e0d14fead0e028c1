/*
 * Decodes a PNG or JPEG into plain RGB pixels and encodes those pixels as a new JPEG. ToJpeg picks
 * the decoder by the leading bytes, and both decoders fill the same Rgb struct, which EncodeJpeg
 * then reads. The failure value starts as NotAPicture, and the decoders change it only for bad
 * dimensions. Errors inside libjpeg come back through a long jump to the calling function, which
 * cleans up and reports failure.
 */
#include "game/PictureRecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace quillora::server::game {

namespace {

struct Rgb {
    int width = 0;
    int height = 0;
    // Three bytes per pixel in rows without padding, so row y starts at y * width * 3; a 2 by 2
    // picture takes 12 bytes.
    std::vector<unsigned char> pixels;
};

bool DecodePng(const std::string& bytes, const PictureRecoder::Limits& limits, Rgb& out, PictureRecoder::Failure& failure)
{
    png_image image;
    // libpng expects a zeroed struct with the version filled in before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    // Tested before the pixel buffer is sized, so the header can't demand more than maxSide
    // allows: 4096 * 4096 * 3 is 50,331,648 bytes. A side of zero is reported as TooLarge too.
    if (image.width == 0 || image.height == 0 || image.width > static_cast<unsigned>(limits.maxSide) ||
        image.height > static_cast<unsigned>(limits.maxSide)) {
        png_image_free(&image);
        failure = PictureRecoder::Failure::TooLarge;
        return false;
    }
    // Asking for RGB makes libpng convert palette, grey and 16-bit pictures to the layout that Rgb
    // uses.
    image.format = PNG_FORMAT_RGB;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // Transparent pixels land on white, as a viewer would show them.
    png_color white {255, 255, 255};
    // A row stride of 0 means tightly packed rows.
    if (!png_image_finish_read(&image, &white, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to mgr, and OnJpegError casts it to
    // the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void OnJpegError(j_common_ptr info)
{
    // libjpeg requires that error_exit doesn't return, and its default handler ends the process.
    // The jump keeps a broken picture from stopping the server.
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

// Replaces the default handler, which prints libjpeg's messages to stderr.
void Silent(j_common_ptr)
{
}

bool DecodeJpeg(const std::string& bytes, const PictureRecoder::Limits& limits, Rgb& out, PictureRecoder::Failure& failure)
{
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.output_message = Silent;
    // setjmp returns 0 when first called and 1 when OnJpegError jumps back, so errors in the
    // libjpeg calls below end up in this branch.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > static_cast<unsigned>(limits.maxSide) ||
        info.image_height > static_cast<unsigned>(limits.maxSide)) {
        jpeg_destroy_decompress(&info);
        failure = PictureRecoder::Failure::TooLarge;
        return false;
    }
    // Has to sit between reading the header, which sets a default, and starting the decompression,
    // which uses it.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    // The cast comes first so that the product is computed in size_t rather than int.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and gives the place
    // of the next row.
    while (info.output_scanline < info.output_height) {
        unsigned char* row = out.pixels.data() + static_cast<size_t>(info.output_scanline) * out.width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

std::optional<std::string> EncodeJpeg(const Rgb& in)
{
    jpeg_compress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.output_message = Silent;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(in.width);
    info.image_height = static_cast<JDIMENSION>(in.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space to be set already, and it resets the quality, so the quality call has
    // to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<unsigned char*>(in.pixels.data() + static_cast<size_t>(info.next_scanline) * in.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The size is final only after jpeg_finish_compress. The bytes are copied because libjpeg
    // allocated the buffer with malloc and it is freed below.
    std::string out(reinterpret_cast<char*>(buffer), size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

} // namespace

std::optional<std::string> PictureRecoder::ToJpeg(const std::string& bytes, const Limits& limits, Failure& failure)
{
    // Set up front so that unknown leading bytes, decoding errors and a failed encoding all report
    // it without further code.
    failure = Failure::NotAPicture;
    if (bytes.size() > limits.maxBytes) {
        failure = Failure::TooLarge;
        return std::nullopt;
    }
    static const unsigned char PNG_MAGIC[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Rgb rgb;
    bool ok = false;
    // The length is tested first so that memcmp doesn't read past the end of a short upload.
    if (bytes.size() > 8 && std::memcmp(bytes.data(), PNG_MAGIC, 8) == 0)
        ok = DecodePng(bytes, limits, rgb, failure);
    else if (bytes.size() > 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
        ok = DecodeJpeg(bytes, limits, rgb, failure);
    if (!ok)
        return std::nullopt;
    auto jpeg = EncodeJpeg(rgb);
    if (jpeg)
        failure = Failure::None;
    return jpeg;
}

} // namespace quillora::server::game
