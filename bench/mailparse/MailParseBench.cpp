// Decoding of a received 10 MB multipart mail: a Japanese text part and 50 base64
// attachments, composed by the mail library itself. Run with --write-sample FILE to get the
// mail for bench/compare.sh, which times mailtool parse beside GMime.
#include "plugins/messages/mailtransport/MailMessage.h"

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

void BM_DecodeMultipartMail(benchmark::State& state)
{
    const ByteBuffer& text = SampleMail();
    for (auto _ : state) {
        MailMessage message;
        message.SetText(text);
        message.Decode();
        if (message.GetAttachmentCount() != kAttachments) state.SkipWithError("attachments lost");
        benchmark::DoNotOptimize(message.GetBody().GetLength());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.GetLength());
    state.counters["mail_bytes"] = text.GetLength();
}
BENCHMARK(BM_DecodeMultipartMail)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOrWriteSample(argc, argv, SampleMail);
}
