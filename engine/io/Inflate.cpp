// Bounded inflation through zlib.
#include "engine/io/Inflate.h"

#include <zlib.h>

#include <climits>

namespace engine {

// Decompresses a whole zlib or gzip stream held in memory and accepts it only if it yields exactly
// the expected number of bytes. The output buffer is sized once and zlib writes straight into it,
// so the result code and the space left over tell success from short output, surplus output and
// damage. Success and data errors meet at one exit, which frees zlib's state and empties the
// buffer on failure.
bool inflateExact(const uint8_t* data, std::size_t size, Compression kind, std::size_t expectedSize,
                  std::vector<uint8_t>& out, std::string& error) {
    if (size > UINT_MAX || expectedSize > UINT_MAX) {
        error = "compressed data too large";
        return false;
    }
    out.assign(expectedSize, 0);
    z_stream zs{};
    // Window bits of 15 expect a zlib header; adding 16, which gives 31, makes zlib expect a gzip
    // header and trailer instead.
    const int windowBits = kind == Compression::Gzip ? 15 + 16 : 15;
    if (inflateInit2(&zs, windowBits) != Z_OK) {
        error = "cannot start decompression";
        return false;
    }
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(expectedSize);
    int rc = inflate(&zs, Z_FINISH);
    bool ok = false;
    if (rc == Z_STREAM_END) {
        ok = zs.total_out == expectedSize;
        if (!ok)
            error = "decompressed to " + std::to_string(zs.total_out) + " bytes, expected " +
                    std::to_string(expectedSize);
    } else if (rc == Z_BUF_ERROR && zs.avail_out == 0) {
        // The buffer is full yet the stream goes on: probe for one more byte.
        uint8_t extra = 0;
        zs.next_out = &extra;
        zs.avail_out = 1;
        rc = inflate(&zs, Z_FINISH);
        // The end was reached with no byte written: the data filled the buffer exactly, and only
        // the stream's trailer was left to read.
        if (rc == Z_STREAM_END && zs.avail_out == 1) {
            ok = true;
        } else if (zs.avail_out == 0) {
            error =
                "decompressed data is larger than the expected " + std::to_string(expectedSize) + " bytes";
        } else {
            error = std::string("corrupt compressed data") + (zs.msg ? std::string(": ") + zs.msg : "");
        }
    } else if (rc == Z_BUF_ERROR) {
        error = "compressed data ends early";
    } else {
        error = std::string("corrupt compressed data") + (zs.msg ? std::string(": ") + zs.msg : "");
    }
    inflateEnd(&zs);
    if (!ok) out.clear();
    return ok;
}

}  // namespace engine
