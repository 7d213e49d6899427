// Decoding of two received 10 MB mails composed by the mail library itself: a Japanese text
// part and 50 base64 attachments, and one text part of 10 MB of ISO-2022-JP. Run with
// --write-sample FILE (the attachments) or --write-text-sample FILE to get the mail for
// bench/mailcompare.py, which times mailtool parse beside GMime.
#include "plugins/messages/mailtransport/MailMessage.h"

#include "bench/support/JapaneseSample.h"
#include "bench/support/SampleMain.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int kAttachments = 50;
const uint32_t kAttachmentBytes = 150 * 1024;

const ByteBuffer& SampleMail()
{
    static ByteBuffer text;
    if (!text.IsEmpty()) return text;
    MailMessage message;
    message.SetFromAddress(ByteBuffer("taro@example.jp"));
    message.SetFromName(ByteBuffer("山田太郎"));
    message.AddAddress(MailMessage::kTo, ByteBuffer("hanako@example.jp"), ByteBuffer("佐藤花子"));
    message.SetSubject(ByteBuffer("月次報告書と添付資料の送付について"));
    ByteBuffer body;
    for (int i = 0; i < 200; ++i)
        body.Append("お世話になっております。今月の報告書を添付いたします。ご確認ください。\r\n");
    message.SetBody(body);
    uint32_t seed = 1;
    for (int n = 0; n < kAttachments; ++n) {
        ByteBuffer data;
        data.SetGrowStep(kAttachmentBytes);
        for (uint32_t i = 0; i < kAttachmentBytes; ++i) {
            seed = seed * 1103515245u + 12345u;
            data.Append(static_cast<unsigned char>(seed >> 16));
        }
        std::string name = "file" + std::to_string(n) + ".dat";
        message.AddAttachment(ByteBuffer(name.c_str()), data);
    }
    message.Compose();
    text = message.GetText();
    return text;
}

// The Shift_JIS sample as the body: the composer sends it as ISO-2022-JP.
const ByteBuffer& TextMail()
{
    static ByteBuffer text;
    if (!text.IsEmpty()) return text;
    MailMessage message;
    message.SetFromAddress(ByteBuffer("taro@example.jp"));
    message.AddAddress(MailMessage::kTo, ByteBuffer("hanako@example.jp"), ByteBuffer("佐藤花子"));
    message.SetSubject(ByteBuffer("議事録の全文"));
    message.SetBody(ShiftJisSample());
    message.Compose();
    text = message.GetText();
    return text;
}

void Decode(benchmark::State& state, const ByteBuffer& (*mail)(), int attachments)
{
    const ByteBuffer& text = mail();
    for (auto _ : state) {
        MailMessage message;
        message.SetText(text);
        message.Decode();
        if (message.GetAttachmentCount() != attachments) state.SkipWithError("attachments lost");
        if (message.GetBody().IsEmpty()) state.SkipWithError("text lost");
        benchmark::DoNotOptimize(message.GetBody().GetLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
    state.counters["mail_bytes"] = text.GetLength();
}
BENCHMARK_CAPTURE(Decode, MultipartMail, SampleMail, kAttachments)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, TextMail, TextMail, 0)->Unit(benchmark::kMillisecond);

const uint32_t kParameterBytes = 437 * 1000;

// A text mail whose Content-Type carries count parameters in kParameterBytes: 32,000 short
// ones, as a hostile mail sends, beside a few long ones, the reference of the same size.
ByteBuffer ParameterMail(int count)
{
    ByteBuffer text(
        "From: a@example.jp\r\nTo: b@example.jp\r\nSubject: parameters\r\n"
        "Content-Type: text/plain; charset=us-ascii");
    for (uint32_t i = 0; i < uint32_t(count); ++i) {
        const std::string name = ";\r\n p" + std::to_string(i) + "=";
        const size_t bytes = kParameterBytes * uint64_t(i + 1) / uint32_t(count) -
                             kParameterBytes * uint64_t(i) / uint32_t(count);
        text.Append(name.c_str());
        text.Append(std::string(bytes > name.size() ? bytes - name.size() : 1, 'v').c_str());
    }
    text.Append("\r\n\r\nbody\r\n");
    return text;
}

// The receive path's reads of one mail: the sender check, then the whole decoding.
void ContentTypeParameters(benchmark::State& state)
{
    const ByteBuffer text = ParameterMail(int(state.range(0)));
    for (auto _ : state) {
        MailMessage message;
        message.SetText(text);
        if (!message.HasSender()) state.SkipWithError("sender lost");
        message.Decode();
        if (!(message.GetBody() == ByteBuffer("body"))) state.SkipWithError("text lost");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
    state.counters["mail_bytes"] = text.GetLength();
}
BENCHMARK(ContentTypeParameters)->Arg(4)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOrWriteSample(
        argc, argv, {{"--write-sample", SampleMail}, {"--write-text-sample", TextMail}});
}
