#include "audio_decoder.h"

#include "asf_header.h"
#include "decode_error.h"
#include "input_kind.h"
#include "packet_count.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cstring>
#include <filesystem>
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

struct IoCloser {
    void operator()(AVIOContext* io) const { avio_closep(&io); }
};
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

using Packet = std::unique_ptr<AVPacket, PacketCloser>;

// An open file and its demuxer; the demuxer reads from the file and goes first.
struct Input {
    std::unique_ptr<AVIOContext, IoCloser> io;
    std::unique_ptr<AVFormatContext, FormatCloser> format;
    int stream = -1;
};

AVDictionary* fileOnly() {
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    return options;
}

// The path is a file's name, never a URL: "http:x.m4a" or "Artist: Song.m4a" is a file
// here, and no protocol but the file's is ever opened, not even one a container names.
// The content is told among all demuxers (the name's extension counting where the
// content alone leaves it open) and must be of the kind the name says; it is then read
// by that demuxer alone. A file its kind's demuxer cannot make sense of is no file of
// the kind either.
Input openInput(const std::string& path) {
    const InputKind kind = InputKind::of(path);
    const std::string url = "file:" + path;
    Input input;
    AVIOContext* io = nullptr;
    AVDictionary* options = fileOnly();
    const int opened = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, nullptr, &options);
    av_dict_free(&options);
    check(opened, "cannot open the file");
    input.io.reset(io);
    const AVInputFormat* found = nullptr;
    if (av_probe_input_buffer2(io, &found, url.c_str(), nullptr, 0, 0) < 0 || !found ||
        !kind.accepts(found->name))
        throw DecodeError(kind.mismatch());
    AVFormatContext* context = avformat_alloc_context();
    if (!context)
        throw DecodeError("out of memory");
    context->pb = io;
    options = fileOnly();
    av_dict_set(&options, "format_whitelist", kind.demuxers(), 0);
    const int demuxed = avformat_open_input(&context, url.c_str(), found, &options);
    av_dict_free(&options);
    if (demuxed < 0)
        throw DecodeError(kind.mismatch());
    input.format.reset(context);
    if (avformat_find_stream_info(context, nullptr) < 0)
        throw DecodeError(kind.mismatch());
    input.stream = av_find_best_stream(context, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    const AVCodecParameters* codec =
        input.stream < 0 ? nullptr : context->streams[input.stream]->codecpar;
    if (!codec || codec->sample_rate <= 0 || codec->ch_layout.nb_channels <= 0)
        throw DecodeError(kind.mismatch());
    // The other streams (a cover, chapter titles) are not even read.
    for (unsigned int other = 0; other < context->nb_streams; ++other)
        if (static_cast<int>(other) != input.stream)
            context->streams[other]->discard = AVDISCARD_ALL;
    return input;
}

// A chained Ogg Opus file (links written one after the other) starts each further link
// with its header packets, which the demuxer hands on among the audio. They hold no
// audio and are left out: the codec set up for the first link decodes the next one as
// well, unless that one has another channel count, which is refused. (ffmpeg keeps the
// same set-up too, so the count is the one it gives.)
bool isLinkHeader(const AVCodecParameters& codec, const AVPacket& packet) {
    if (codec.codec_id != AV_CODEC_ID_OPUS || packet.size < 8)
        return false;
    if (std::memcmp(packet.data, "OpusTags", 8) == 0)
        return true;
    if (std::memcmp(packet.data, "OpusHead", 8) != 0)
        return false;
    if (packet.size < 10 || packet.data[9] != codec.ch_layout.nb_channels)
        throw DecodeError("a later link of the chained stream has another channel count");
    return true;
}

// Hands each audio packet of the input's stream to take, to the end of the file. A read
// error before the end and a packet the demuxer marks as broken raise DecodeError.
template <typename Take> void readPackets(const Input& input, Take take) {
    const Packet packet(av_packet_alloc());
    if (!packet)
        throw DecodeError("out of memory");
    const AVCodecParameters& codec = *input.format->streams[input.stream]->codecpar;
    for (;;) {
        const int read = av_read_frame(input.format.get(), packet.get());
        if (read == AVERROR_EOF)
            return;
        check(read, "cannot read the file");
        if (packet->stream_index == input.stream && !isLinkHeader(codec, *packet)) {
            if (packet->flags & AV_PKT_FLAG_CORRUPT)
                throw DecodeError(
                    "the file is damaged: a packet of its audio is broken or cut off");
            take(packet.get());
        }
        av_packet_unref(packet.get());
    }
}

} // namespace

struct AudioDecoder::Libraries {
    std::string path;
    Input input;
    std::unique_ptr<AVCodecContext, CodecCloser> codec;
    std::unique_ptr<SwrContext, ResamplerCloser> resampler;
    int channels = 2;
    int bits = 16;
    // The frame number of the next converted frame, and the frames before the first one
    // handed out.
    std::uint64_t position = 0;
    std::uint64_t first = 0;
    // The packet read after a seek to learn its position, decoded first.
    Packet pending;
    std::vector<unsigned char> buffer;
};

AudioDecoder::AudioDecoder(const std::string& path, Samples samples)
    : m_av(std::make_unique<Libraries>()) {
    m_av->path = path;
    m_av->input = openInput(path);
    checkFileSize();
    const AVStream* stream = m_av->input.format->streams[m_av->input.stream];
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
    const bool floats = samples == Samples::Float;
    m_av->bits = floats ? 32 : deep ? 24 : 16;
    const AVSampleFormat format = floats ? AV_SAMPLE_FMT_FLT
                                  : deep ? AV_SAMPLE_FMT_S32
                                         : AV_SAMPLE_FMT_S16;
    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, m_av->channels);
    SwrContext* resampler = nullptr;
    check(swr_alloc_set_opts2(&resampler, &outLayout, format, context->sample_rate,
                              &context->ch_layout, context->sample_fmt, context->sample_rate, 0,
                              nullptr),
          "cannot set up the sample conversion");
    m_av->resampler.reset(resampler);
    check(swr_init(resampler), "cannot set up the sample conversion");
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

// A second opening of the file, so that the decoding starts from the first packet
// whatever the demuxer's seeking can do; the packets are read, not decoded, which costs
// little next to the decoding.
std::uint64_t AudioDecoder::countFrames() const {
    const Input input = openInput(m_av->path);
    PacketCount count(input.format->streams[input.stream]->time_base);
    readPackets(input, [&count](const AVPacket* packet) { count.add(*packet); });
    const std::uint64_t frames = count.frames(sampleRate());
    checkLength(frames);
    return frames;
}

// A length estimated from the bit rate (raw ADTS streams have no other) names nothing.
void AudioDecoder::checkLength(std::uint64_t frames) const {
    const AVFormatContext* format = m_av->input.format.get();
    const AVStream* stream = format->streams[m_av->input.stream];
    const AVRational frameTime{1, sampleRate()};
    std::int64_t named = 0;
    if (format->duration_estimation_method == AVFMT_DURATION_FROM_BITRATE)
        named = 0;
    else if (stream->duration > 0)
        named = av_rescale_q(stream->duration, stream->time_base, frameTime);
    else if (format->duration > 0)
        named = av_rescale_q(format->duration, AVRational{1, AV_TIME_BASE}, frameTime);
    if (named > 0 && static_cast<std::uint64_t>(named) > frames + slackFrames())
        throw DecodeError::incomplete(frames, static_cast<std::uint64_t>(named), sampleRate());
}

void AudioDecoder::checkFileSize() const {
    if (std::strcmp(m_av->input.format->iformat->name, "asf") != 0)
        return;
    const std::uint64_t named = AsfHeader::namedDataEnd(m_av->path);
    std::error_code error;
    const std::uint64_t size = std::filesystem::file_size(m_av->path, error);
    if (!error && named > size)
        throw DecodeError("the file is incomplete: it ends at byte " + std::to_string(size) +
                          " of the " + std::to_string(named) + " its header names");
}

// Containers that time their packets roughly (ASF) name a length up to a codec frame or
// two longer than the audio; a tenth of a second of silence at the end is no harm,
// while a file cut short misses far more.
std::uint64_t AudioDecoder::slackFrames() const {
    const int frameSize = m_av->codec->frame_size;
    return static_cast<std::uint64_t>(std::max(2 * frameSize, m_av->codec->sample_rate / 10));
}

std::uint64_t AudioDecoder::paddingFrames() const {
    return static_cast<std::uint64_t>(std::max(m_av->codec->frame_size, 0));
}

void AudioDecoder::startAt(std::uint64_t frame) {
    m_av->first = frame;
    if (frame > 0 && seeksExactly() && !seekBefore(frame))
        reopen();
}

bool AudioDecoder::seeksExactly() const {
    const AVStream* stream = m_av->input.format->streams[m_av->input.stream];
    const AVCodecID id = stream->codecpar->codec_id;
    const bool pcm = std::strncmp(avcodec_get_name(id), "pcm_", 4) == 0;
    const bool exact =
        pcm || id == AV_CODEC_ID_FLAC || id == AV_CODEC_ID_WAVPACK || id == AV_CODEC_ID_TTA;
    return exact && (stream->start_time == AV_NOPTS_VALUE || stream->start_time == 0);
}

// Seeks to a point at or before frame, and keeps the first packet there, whose position
// says where the decoding restarts. False when the demuxer cannot seek or names no
// position, or one past frame: the demuxer was left somewhere unknown.
bool AudioDecoder::seekBefore(std::uint64_t frame) {
    AVFormatContext* format = m_av->input.format.get();
    const AVStream* stream = format->streams[m_av->input.stream];
    const AVRational frameTime{1, sampleRate()};
    const std::int64_t target =
        av_rescale_q(static_cast<std::int64_t>(frame), frameTime, stream->time_base);
    if (av_seek_frame(format, m_av->input.stream, target, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    Packet packet(av_packet_alloc());
    if (!packet)
        throw DecodeError("out of memory");
    for (;;) {
        if (av_read_frame(format, packet.get()) < 0)
            return false;
        if (packet->stream_index == m_av->input.stream)
            break;
        av_packet_unref(packet.get());
    }
    if (packet->pts == AV_NOPTS_VALUE || packet->pts < 0)
        return false;
    const std::int64_t position = av_rescale_q(packet->pts, stream->time_base, frameTime);
    if (static_cast<std::uint64_t>(position) > frame)
        return false;
    avcodec_flush_buffers(m_av->codec.get());
    m_av->position = static_cast<std::uint64_t>(position);
    m_av->pending = std::move(packet);
    return true;
}

// The file opened afresh, for a decoding from the first frame after a seek that missed.
void AudioDecoder::reopen() {
    m_av->pending.reset();
    m_av->input.format.reset();
    m_av->input.io.reset();
    m_av->input = openInput(m_av->path);
    avcodec_flush_buffers(m_av->codec.get());
    m_av->position = 0;
}

void AudioDecoder::decode(const Sink& sink) {
    const std::unique_ptr<AVFrame, FrameCloser> frame(av_frame_alloc());
    if (!frame)
        throw DecodeError("out of memory");
    if (m_av->pending) {
        if (m_av->pending->flags & AV_PKT_FLAG_CORRUPT)
            throw DecodeError("the file is damaged: a packet of its audio is broken or cut off");
        decodePacket(m_av->pending.get(), frame.get(), sink);
        m_av->pending.reset();
    }
    readPackets(m_av->input, [&](AVPacket* packet) { decodePacket(packet, frame.get(), sink); });
    decodePacket(nullptr, frame.get(), sink);
    convert(nullptr, sink);
}

// A packet the codec rejects is damage: the copy would miss audio or hold noise.
void AudioDecoder::decodePacket(AVPacket* packet, AVFrame* frame, const Sink& sink) {
    const int sent = avcodec_send_packet(m_av->codec.get(), packet);
    if (sent < 0)
        damaged(sent);
    for (;;) {
        const int received = avcodec_receive_frame(m_av->codec.get(), frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        if (received < 0)
            damaged(received);
        convert(frame, sink);
        av_frame_unref(frame);
    }
}

void AudioDecoder::damaged(int error) const {
    throw DecodeError("the audio is damaged at " +
                      DecodeError::minutes(m_av->position, sampleRate()) + ": " + errorText(error));
}

// Converts a decoded frame (or, with none, what the converter still holds) and hands
// it on.
void AudioDecoder::convert(const AVFrame* frame, const Sink& sink) {
    SwrContext* resampler = m_av->resampler.get();
    for (;;) {
        const int room = swr_get_out_samples(resampler, frame ? frame->nb_samples : 0);
        if (room <= 0)
            return;
        const int sampleBytes = m_av->bits == 16 ? 2 : 4;
        m_av->buffer.resize(static_cast<std::size_t>(room) *
                            static_cast<std::size_t>(m_av->channels * sampleBytes));
        std::uint8_t* out[1] = {m_av->buffer.data()};
        const int converted =
            swr_convert(resampler, out, room,
                        frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                        frame ? frame->nb_samples : 0);
        check(converted, "cannot convert the samples");
        if (converted > 0)
            handOut(packed(converted), static_cast<std::uint64_t>(converted), sink);
        // A frame goes in whole at once; only the flush may need several rounds.
        if (frame || converted == 0)
            return;
    }
}

// Hands on the frames from the first one asked for.
void AudioDecoder::handOut(const unsigned char* data, std::uint64_t frames, const Sink& sink) {
    const std::uint64_t at = m_av->position;
    m_av->position += frames;
    const std::uint64_t dropped = m_av->first > at ? std::min(frames, m_av->first - at) : 0;
    if (dropped == frames)
        return;
    const std::size_t frameBytes =
        static_cast<std::size_t>(m_av->channels) * (m_av->bits == 24 ? 3u : 2u);
    sink(data + dropped * frameBytes, static_cast<std::size_t>(frames - dropped));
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
