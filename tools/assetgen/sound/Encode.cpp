// MP3 through LAME and Ogg Vorbis through libvorbis, both deterministic.
#include "tools/assetgen/sound/Encode.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "tools/assetgen/sound/Synth.h"

namespace assetgen {

namespace {

// Ends the whole process with exit code 1, so the encoders check a library call and carry on
// without error returns or cleanup paths.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "assetgen: %s\n", what);
    std::exit(1);
}

// A page's header and body are separate blocks of memory owned by the ogg stream, valid only until
// the next call on it, so both are copied at once, header first.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> encodeMp3(const std::vector<float>& samples, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf) fail("lame_init failed");
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 3);
    // With the tag on, LAME opens the stream with a placeholder frame that has to be rewritten
    // after encoding. Off, the bytes can simply be appended in order.
    lame_set_bWriteVbrTag(gf, 0);
    if (lame_init_params(gf) < 0) fail("lame_init_params failed");

    std::vector<uint8_t> out;
    const size_t chunk = 8192;
    // LAME's worst-case output for n samples is 1.25 * n + 7200 bytes, here 17440 for a chunk of
    // 8192. A larger chunk needs a larger buffer.
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * chunk + 7200));
    for (size_t i = 0; i < samples.size(); i += chunk) {
        int n = static_cast<int>(std::min(chunk, samples.size() - i));
        // Left and right get the same pointer because the encoder is set to one channel. This
        // entry point takes floats with full scale at -1 to 1.
        int written = lame_encode_buffer_ieee_float(gf, samples.data() + i, samples.data() + i, n, buf.data(),
                                                    static_cast<int>(buf.size()));
        if (written < 0) fail("lame encoding failed");
        out.insert(out.end(), buf.begin(), buf.begin() + written);
    }
    // LAME holds back samples until it has whole frames, so without the flush the end of the sound
    // would be lost.
    int written = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (written < 0) fail("lame flush failed");
    out.insert(out.end(), buf.begin(), buf.begin() + written);
    lame_close(gf);
    return out;
}

std::vector<uint8_t> encodeOgg(const std::vector<float>& samples, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, quality) != 0) fail("vorbis_encode_init_vbr failed");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x564c4d52);  // fixed serial: identical files on every run

    std::vector<uint8_t> out;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // The three header packets must come first and in this order. Flushing, rather than waiting
    // for a full page, makes the audio start on a page of its own, as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) appendPage(out, page);

    const size_t chunk = 4096;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(chunk, samples.size() - pos);
        // Writing zero samples tells libvorbis that the input has ended, which marks the last
        // packet. For 10000 samples the rounds take 4096, 4096, 1808 and then 0.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[pos + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Writes out whatever is still waiting in the stream after the final round, then ends the
        // loop even if no page carried the end mark.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page)) {
                appendPage(out, page);
                if (ogg_page_eos(&page)) eos = true;
            }
            eos = true;
        }
    }
    // The block and the analysis state refer to the structures set up before them, so clearing
    // runs from the dependents back to vi.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace assetgen
