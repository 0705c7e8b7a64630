#include "audio_decoder.h"

#include "decode_error.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <vector>

namespace {

std::string errorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

void check(int result, const char* what) {
    if (result < 0)
        throw DecodeError(std::string(what) + ": " + errorText(result));
}

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecCloser {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct ResamplerCloser {
    void operator()(SwrContext* context) const { swr_free(&context); }
};
struct PacketCloser {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameCloser {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

using Format = std::unique_ptr<AVFormatContext, FormatCloser>;

// The path is a file's name, never a URL: "http:x.m4a" or "Artist: Song.m4a" is a file
// here, and no protocol but the file's is ever opened, not even one a container names.
Format openFormat(const std::string& path) {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    AVFormatContext* context = nullptr;
    const int opened = avformat_open_input(&context, ("file:" + path).c_str(), nullptr, &options);
    av_dict_free(&options);
    check(opened, "cannot open the file");
    Format format(context);
    check(avformat_find_stream_info(context, nullptr), "cannot read the file's streams");
    return format;
}

int audioStreamOf(AVFormatContext* format) {
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0)
        throw DecodeError("the file holds no audio stream the decoder knows");
    return index;
}

// A raw stream (ADTS AAC) has no length of its own: its packets are counted.
std::uint64_t countedFrames(const std::string& path, int sampleRate) {
    const Format format = openFormat(path);
    const int index = audioStreamOf(format.get());
    const AVStream* stream = format->streams[index];
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::int64_t duration = 0;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && packet->duration > 0)
            duration += packet->duration;
        av_packet_unref(packet.get());
    }
    return static_cast<std::uint64_t>(
        av_rescale_q(duration, stream->time_base, AVRational{1, sampleRate}));
}

} // namespace

struct AudioDecoder::Libraries {
    Format format;
    std::unique_ptr<AVCodecContext, CodecCloser> codec;
    std::unique_ptr<SwrContext, ResamplerCloser> resampler;
    int stream = -1;
    int channels = 2;
    int bits = 16;
    std::vector<unsigned char> buffer;
};

AudioDecoder::AudioDecoder(const std::string& path) : m_av(std::make_unique<Libraries>()) {
    m_av->format = openFormat(path);
    m_av->stream = audioStreamOf(m_av->format.get());
    AVStream* stream = m_av->format->streams[m_av->stream];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        throw DecodeError(std::string("no decoder for ") +
                          avcodec_get_name(stream->codecpar->codec_id));
    m_av->codec.reset(avcodec_alloc_context3(codec));
    check(avcodec_parameters_to_context(m_av->codec.get(), stream->codecpar),
          "cannot set up the decoder");
    check(avcodec_open2(m_av->codec.get(), codec, nullptr), "cannot open the decoder");
    AVCodecContext* context = m_av->codec.get();
    if (context->sample_rate <= 0 || context->ch_layout.nb_channels <= 0)
        throw DecodeError("the audio stream names no sample rate or channels");

    // The encoder takes one or two channels; lossless sources keep up to 24 bits.
    m_av->channels = std::min(context->ch_layout.nb_channels, 2);
    const AVCodecDescriptor* descriptor = avcodec_descriptor_get(codec->id);
    const bool lossless = descriptor && (descriptor->props & AV_CODEC_PROP_LOSSLESS) != 0;
    const bool deep = lossless && context->bits_per_raw_sample > 16;
    m_av->bits = deep ? 24 : 16;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, m_av->channels);
    SwrContext* resampler = nullptr;
    check(swr_alloc_set_opts2(&resampler, &outLayout, deep ? AV_SAMPLE_FMT_S32 : AV_SAMPLE_FMT_S16,
                              context->sample_rate, &context->ch_layout, context->sample_fmt,
                              context->sample_rate, 0, nullptr),
          "cannot set up the sample conversion");
    m_av->resampler.reset(resampler);
    check(swr_init(resampler), "cannot set up the sample conversion");

    const AVRational frameTime{1, context->sample_rate};
    const AVFormatContext* format = m_av->format.get();
    if (format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        m_frameCount = countedFrames(path, context->sample_rate);
    else if (stream->duration > 0)
        m_frameCount = static_cast<std::uint64_t>(
            av_rescale_q(stream->duration, stream->time_base, frameTime));
    else if (format->duration > 0)
        m_frameCount = static_cast<std::uint64_t>(
            av_rescale_q(format->duration, AVRational{1, AV_TIME_BASE}, frameTime));
    else
        m_frameCount = countedFrames(path, context->sample_rate);
}

AudioDecoder::~AudioDecoder() = default;

int AudioDecoder::sampleRate() const {
    return m_av->codec->sample_rate;
}

int AudioDecoder::channels() const {
    return m_av->channels;
}

int AudioDecoder::bitsPerSample() const {
    return m_av->bits;
}

// Containers that time their packets roughly (ASF) name a length up to a codec frame or
// two longer than the audio; a tenth of a second of silence at the end is no harm,
// while a file cut short misses far more.
std::uint64_t AudioDecoder::slackFrames() const {
    const int frameSize = m_av->codec->frame_size;
    return static_cast<std::uint64_t>(std::max(2 * frameSize, m_av->codec->sample_rate / 10));
}

void AudioDecoder::decode(const Sink& sink) {
    std::unique_ptr<AVPacket, PacketCloser> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    if (!packet || !frame)
        throw DecodeError("out of memory");
    for (;;) {
        const int read = av_read_frame(m_av->format.get(), packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0)
            throw DecodeError("cannot read the file: " + errorText(read));
        if (packet->stream_index == m_av->stream)
            decodePacket(packet.get(), frame.get(), sink);
        av_packet_unref(packet.get());
    }
    decodePacket(nullptr, frame.get(), sink);
    convert(nullptr, sink);
}

// A damaged packet is left out, as players do; the shortfall it leaves is judged at the
// end.
void AudioDecoder::decodePacket(AVPacket* packet, AVFrame* frame, const Sink& sink) {
    const int sent = avcodec_send_packet(m_av->codec.get(), packet);
    if (sent == AVERROR_INVALIDDATA)
        return;
    check(sent, "cannot decode the audio");
    for (;;) {
        const int received = avcodec_receive_frame(m_av->codec.get(), frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        if (received == AVERROR_INVALIDDATA)
            continue;
        check(received, "cannot decode the audio");
        convert(frame, sink);
        av_frame_unref(frame);
    }
}

// Converts a decoded frame (or, with none, what the converter still holds) and hands
// it on.
void AudioDecoder::convert(const AVFrame* frame, const Sink& sink) {
    SwrContext* resampler = m_av->resampler.get();
    for (;;) {
        const int room = swr_get_out_samples(resampler, frame ? frame->nb_samples : 0);
        if (room <= 0)
            return;
        const int sampleBytes = m_av->bits == 24 ? 4 : 2;
        m_av->buffer.resize(static_cast<std::size_t>(room) *
                            static_cast<std::size_t>(m_av->channels * sampleBytes));
        std::uint8_t* out[1] = {m_av->buffer.data()};
        const int converted =
            swr_convert(resampler, out, room,
                        frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                        frame ? frame->nb_samples : 0);
        check(converted, "cannot convert the samples");
        if (converted > 0)
            sink(packed(converted), static_cast<std::size_t>(converted));
        // A frame goes in whole at once; only the flush may need several rounds.
        if (frame || converted == 0)
            return;
    }
}

// 24-bit samples are the upper three bytes of the converter's 32-bit ones.
const unsigned char* AudioDecoder::packed(int frames) {
    unsigned char* data = m_av->buffer.data();
    if (m_av->bits == 24) {
        const std::size_t samples =
            static_cast<std::size_t>(frames) * static_cast<std::size_t>(m_av->channels);
        for (std::size_t i = 0; i < samples; ++i)
            for (std::size_t b = 0; b < 3; ++b)
                data[i * 3 + b] = data[i * 4 + 1 + b];
    }
    return data;
}
