#include "engine/render/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <iterator>

#include <jpeglib.h>

static_assert(JPEG_LIB_VERSION == 62, "the engine is written against the libjpeg 6b interface");

namespace VantoranEngine::JpegCodec {

namespace {

// The library's fast Huffman path runs only while its buffer holds several hundred bytes for every block
// of an MCU (3 KiB for a colour picture with halved chroma); a smaller buffer sends much of each refill to
// the slow path. The buffer takes the whole compressed picture when its size is known, within these bounds.
constexpr size_t smallestSourceBuffer = 4096;
constexpr size_t largestSourceBuffer = 4u * 1024u * 1024u;

// The library's error record followed by the way back out of it. Only plain data lives in the frames
// between setjmp and longjmp, so jumping over them skips no destructor.
struct ErrorManager {
    jpeg_error_mgr library;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info)
{
    ErrorManager* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void InstallErrorManager(ErrorManager& errors, j_common_ptr info)
{
    info->err = jpeg_std_error(&errors.library);
    errors.library.error_exit = ErrorExit;
    errors.message[0] = '\0';
}

struct Source {
    jpeg_source_mgr library;
    const ByteSource* read;
    JOCTET* buffer;
    size_t bufferSize;
    bool startOfFile;
};

// The end-of-image marker handed to the library once the data runs out, so a short file still decodes.
const JOCTET fakeEndOfImage[2] = {0xFF, 0xD9};

void InitSource(j_decompress_ptr info)
{
    reinterpret_cast<Source*>(info->src)->startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr info)
{
    Source* source = reinterpret_cast<Source*>(info->src);
    uint32_t count = 0;
    try {
        count = (*source->read)(source->buffer, static_cast<uint32_t>(source->bufferSize));
    } catch (...) {
        count = 0; // an exception must not cross the library's C frames
    }
    if (count == 0) {
        std::memcpy(source->buffer, fakeEndOfImage, sizeof(fakeEndOfImage));
        count = sizeof(fakeEndOfImage);
    }
    source->library.next_input_byte = source->buffer;
    source->library.bytes_in_buffer = count;
    source->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    Source* source = reinterpret_cast<Source*>(info->src);
    while (count > static_cast<long>(source->library.bytes_in_buffer)) {
        count -= static_cast<long>(source->library.bytes_in_buffer);
        FillInputBuffer(info);
    }
    source->library.next_input_byte += count;
    source->library.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

void InstallSource(j_decompress_ptr info, const ByteSource& read, uint64_t dataBytes)
{
    if (info->src == nullptr) {
        void* record = (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(Source));
        Source* source = static_cast<Source*>(record);
        source->bufferSize = static_cast<size_t>(
            std::clamp<uint64_t>(dataBytes, smallestSourceBuffer, largestSourceBuffer));
        source->buffer = static_cast<JOCTET*>(
            (*info->mem->alloc_large)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, source->bufferSize));
        info->src = &source->library;
    }
    Source* source = reinterpret_cast<Source*>(info->src);
    source->library.init_source = InitSource;
    source->library.fill_input_buffer = FillInputBuffer;
    source->library.skip_input_data = SkipInputData;
    source->library.resync_to_restart = jpeg_resync_to_restart;
    source->library.term_source = TermSource;
    source->read = &read;
    source->library.bytes_in_buffer = 0;
    source->library.next_input_byte = nullptr;
}

} // namespace

bool Decode(const ByteSource& source, const PixelSink& sink, std::string& failure, uint64_t dataBytes,
            uint32_t coverWidth, uint32_t coverHeight, PictureSize* stored, RowOrder order)
{
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof(info));
    ErrorManager errors;
    InstallErrorManager(errors, reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        failure = errors.message;
        return false;
    }
    jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(info));
    InstallSource(&info, source, dataBytes);
    jpeg_read_header(&info, TRUE);
    // A damaged header can claim a picture of gigabytes in a file of a few hundred bytes; the library
    // would allocate it and spend seconds decoding nothing. A picture of ordinary size that is merely cut
    // off still loads (the library fills what is missing), so only a claim beyond 64 MiB of pixels must be
    // backed by its data.
    constexpr uint64_t backedPictureBytes = 64u * 1024u * 1024u;
    uint64_t blocks = 0;
    for (int c = 0; c < info.num_components; ++c)
        blocks += uint64_t{info.comp_info[c].width_in_blocks} * info.comp_info[c].height_in_blocks;
    const uint64_t claimedBytes = uint64_t{info.image_width} * info.image_height * info.num_components;
    if (dataBytes != 0 && claimedBytes > backedPictureBytes && blocks > dataBytes * 8) {
        jpeg_destroy_decompress(&info);
        failure = "Picture of " + std::to_string(info.image_width) + "x" + std::to_string(info.image_height) +
                  " claims more than its " + std::to_string(dataBytes) + " bytes of data hold";
        return false;
    }
    if (coverWidth != 0 && coverHeight != 0 && info.image_width > coverWidth && info.image_height > coverHeight) {
        // The smallest scale whose sides (the library rounds them up) still cover both, whatever the
        // picture's shape: the caller keeps no more than the cover, so any larger scale only costs pixels.
        // A picture larger on one side only is decoded whole, as no reduced scale covers its other side.
        auto covers = [](uint32_t side, uint32_t cover, uint32_t n) {
            return (uint64_t{side} * n + 7) / 8 >= cover;
        };
        uint32_t n = 1;
        while (n < 8 && !(covers(info.image_width, coverWidth, n) && covers(info.image_height, coverHeight, n)))
            ++n;
        info.scale_num = n;
        info.scale_denom = 8;
    }
    // The output size from the header alone: a picture refused here costs no decoding and no buffers.
    jpeg_calc_output_dimensions(&info);

    const uint32_t width = info.output_width;
    const uint32_t height = info.output_height;
    const uint32_t components = static_cast<uint32_t>(info.output_components);
    const uint64_t bytes = uint64_t{width} * height * components;
    if (width == 0 || height == 0 || bytes > maxPictureBytes || (components != 1 && components != 3 && components != 4)) {
        jpeg_destroy_decompress(&info);
        failure = "Unsupported picture size or layout";
        return false;
    }
    jpeg_start_decompress(&info);
    uint8_t* pixels = nullptr;
    try {
        pixels = sink(width, height, components);
    } catch (...) {
        jpeg_destroy_decompress(&info);
        throw;
    }
    if (pixels == nullptr) {
        jpeg_destroy_decompress(&info);
        failure = "No memory for the picture";
        return false;
    }
    // Several rows a call, as many as the library makes at once, each put where the order wants it.
    const size_t stride = size_t{width} * components;
    JSAMPROW rows[4];
    while (info.output_scanline < info.output_height) {
        const JDIMENSION first = info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(std::size(rows), info.output_height - first);
        for (JDIMENSION k = 0; k < count; ++k)
            rows[k] = pixels + stride * (order == RowOrder::bottomFirst ? height - 1 - (first + k) : first + k);
        if (jpeg_read_scanlines(&info, rows, count) == 0)
            break;
    }
    const PictureSize header{info.image_width, info.image_height};
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (stored != nullptr)
        *stored = header;
    return true;
}

bool Encode(std::FILE* file, const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t components,
            int quality, std::string& failure)
{
    jpeg_compress_struct info;
    std::memset(&info, 0, sizeof(info));
    ErrorManager errors;
    InstallErrorManager(errors, reinterpret_cast<j_common_ptr>(&info));
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        failure = errors.message;
        return false;
    }
    jpeg_CreateCompress(&info, JPEG_LIB_VERSION, sizeof(info));
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    info.image_width = width;
    info.image_height = height;
    info.input_components = static_cast<int>(components);
    info.data_precision = 8;
    jpeg_set_quality(&info, quality, FALSE);
    jpeg_stdio_dest(&info, file);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = size_t{width} * components;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels) + stride * info.next_scanline;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace VantoranEngine::JpegCodec
