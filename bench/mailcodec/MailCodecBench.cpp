// Japanese code conversion and base64 of the mail library on 10 MB, beside glibc iconv(3).
// Run with --write-sample FILE to get the Shift_JIS text for the reference script.
#include "plugins/messages/mailtransport/Base64Codec.h"
#include "plugins/messages/mailtransport/JapaneseTextConverter.h"

#include "bench/support/JapaneseSample.h"
#include "bench/support/SampleMain.h"

#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Times the Japanese conversions and base64 coding on one shared Shift_JIS text, with iconv doing
// the same conversions for comparison. Sample hands the text out in one of three encodings,
// deriving the JIS and EUC forms on first request and keeping them for later benchmarks. RunOurs
// and RunIconv hold the timed conversion loops; the small functions below them only pair a source
// code with a converter or with iconv charset names. Throughput is counted in input bytes, except
// for decoding, which counts the bytes decoded.
const ByteBuffer& Sample(int code)
{
    static ByteBuffer jis, euc;
    const ByteBuffer& sjis = ShiftJisSample();
    if (code == 1 && jis.IsEmpty()) {
        JapaneseTextConverter::ShiftJisToJis(sjis, 0, sjis.GetLength(), jis);
    }
    if (code == 2 && euc.IsEmpty()) {
        JapaneseTextConverter::ShiftJisToEuc(sjis, 0, sjis.GetLength(), euc);
    }
    return code == 0 ? sjis : code == 1 ? jis : euc;
}

typedef void (*Conversion)(const ByteBuffer&, uint32_t, uint32_t, ByteBuffer&);

void RunOurs(benchmark::State& state, int sourceCode, Conversion convert)
{
    // Fetched before the loop, so that a first-use conversion inside Sample is not timed.
    const ByteBuffer& input = Sample(sourceCode);
    ByteBuffer output;
    for (auto _ : state) {
        convert(input, 0, input.GetLength(), output);
        benchmark::DoNotOptimize(output.GetData());
    }
    // Widened before multiplying: 215 passes over 10,000,000 bytes already exceed a signed 32-bit
    // count.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input.GetLength());
}

void RunIconv(benchmark::State& state, int sourceCode, const char* from, const char* to)
{
    const ByteBuffer& input = Sample(sourceCode);
    // Twice the input suits text in long runs. One ASCII byte and one kanji take 3 bytes in
    // Shift_JIS but 9 in ISO-2022-JP with both escapes; if the room ran out, iconv would fail and
    // the run be skipped.
    std::string output(input.GetLength() * 2 + 64, '\0');
    // iconv_open takes the target first, the reverse of this function's parameters.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        state.SkipWithError("iconv_open failed");
        return;
    }
    for (auto _ : state) {
        // Returns the descriptor to its initial shift state, so that each pass starts alike.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // iconv advances both pointers and lowers both counts, so all four are set afresh in each
        // pass.
        char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(input.GetData()));
        size_t inLeft = input.GetLength();
        char* out = &output[0];
        size_t outLeft = output.size();
        // The second call, without input, writes the closing escape that a stateful target such as
        // ISO-2022-JP may still need.
        if (iconv(cd, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) ||
            iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<size_t>(-1)) {
            state.SkipWithError("iconv refused the sample");
            // SkipWithError does not leave the loop by itself; breaking out still reaches
            // iconv_close.
            break;
        }
        benchmark::DoNotOptimize(output.data());
    }
    iconv_close(cd);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input.GetLength());
}

void BM_Ours_SjisToJis(benchmark::State& s)
{
    RunOurs(s, 0, JapaneseTextConverter::ShiftJisToJis);
}
void BM_Ours_JisToSjis(benchmark::State& s)
{
    RunOurs(s, 1, JapaneseTextConverter::ToShiftJis);
}
void BM_Ours_SjisToEuc(benchmark::State& s)
{
    RunOurs(s, 0, JapaneseTextConverter::ShiftJisToEuc);
}
void BM_Ours_EucToSjis(benchmark::State& s)
{
    RunOurs(s, 2, JapaneseTextConverter::EucToShiftJis);
}
void BM_Ours_DetectEucToSjis(benchmark::State& s)
{
    // The same EUC input as BM_Ours_EucToSjis, but through the converter that also takes JIS, so
    // the gap between the two shows what not naming the source costs.
    RunOurs(s, 2, JapaneseTextConverter::ToShiftJis);
}
void BM_Iconv_SjisToJis(benchmark::State& s)
{
    RunIconv(s, 0, "CP932", "ISO-2022-JP");
}
void BM_Iconv_JisToSjis(benchmark::State& s)
{
    RunIconv(s, 1, "ISO-2022-JP", "CP932");
}
void BM_Iconv_SjisToEuc(benchmark::State& s)
{
    RunIconv(s, 0, "CP932", "EUC-JP-MS");
}
void BM_Iconv_EucToSjis(benchmark::State& s)
{
    RunIconv(s, 2, "EUC-JP-MS", "CP932");
}

void BM_Ours_Base64Encode(benchmark::State& state)
{
    const ByteBuffer& input = Sample(0);
    Base64Codec codec;
    for (auto _ : state) {
        const char* text = nullptr;
        benchmark::DoNotOptimize(
            codec.Encode(1, static_cast<int>(input.GetLength()), input.GetData(), &text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input.GetLength());
}

void BM_Ours_Base64Decode(benchmark::State& state)
{
    const ByteBuffer& input = Sample(0);
    // Two codecs, so that decoding cannot disturb the encoder that supplied the text, which every
    // pass reads again.
    Base64Codec encoder, decoder;
    const char* text = nullptr;
    int length = encoder.Encode(1, static_cast<int>(input.GetLength()), input.GetData(), &text);
    for (auto _ : state) {
        const unsigned char* bytes = nullptr;
        benchmark::DoNotOptimize(decoder.Decode(1, length, text, &bytes));
    }
    // Figures are per decoded byte, as for the coreutils run of the script.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * input.GetLength());
}

BENCHMARK(BM_Ours_SjisToJis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iconv_SjisToJis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_JisToSjis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iconv_JisToSjis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_SjisToEuc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iconv_SjisToEuc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_EucToSjis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_DetectEucToSjis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iconv_EucToSjis)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_Base64Encode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ours_Base64Decode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOrWriteSample(argc, argv, {{"--write-sample", ShiftJisSample}});
}
