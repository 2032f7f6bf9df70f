/*
 * Builds named JPEG specimens, damaged, extreme or not JPEG at all, to try a decoder on. One group
 * of functions takes a file, usually from sourceFile(), and returns altered copies of it; another
 * encodes its own small pictures and then inflates their claims or their number of segments. Where
 * an alteration depends on the structure, markers() and scanData() supply the offsets that tell
 * headers from entropy-coded data. No state is kept between calls, and random choices come from a
 * seed given by the caller or fixed here, so the same input gives the same list.
 */
#include "support/jpegcorpus.h"

#include "jpegfixtures.h"

#include <QRandomGenerator>
#include <QSize>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>
#include <utility>

using namespace jpegfixtures;

namespace jpegcorpus {
namespace {

// A multiple of 16 both ways, so at 4:2:0 the picture is exactly 6 x 4 = 24 MCUs with no padding.
const QSize kSourceSize(96, 64);

// The order matters: DHT (C4) and DAC (CC) lie between C0 and CF, and the switch has to catch them
// before that range is named SOF. A code that fits nowhere comes out in hex, 0x01 as "FF01".
QString markerName(quint8 code)
{
    switch (code) {
    case 0xD8:
        return QStringLiteral("SOI");
    case 0xD9:
        return QStringLiteral("EOI");
    case 0xC4:
        return QStringLiteral("DHT");
    case 0xCC:
        return QStringLiteral("DAC");
    case 0xDA:
        return QStringLiteral("SOS");
    case 0xDB:
        return QStringLiteral("DQT");
    case 0xDD:
        return QStringLiteral("DRI");
    case 0xFE:
        return QStringLiteral("COM");
    default:
        break;
    }
    if (isRestart(code))
        return QStringLiteral("RST%1").arg(code - 0xD0);
    if (code >= 0xE0 && code <= 0xEF)
        return QStringLiteral("APP%1").arg(code - 0xE0);
    if (code >= 0xC0 && code <= 0xCF)
        return QStringLiteral("SOF%1").arg(code - 0xC0);
    return QStringLiteral("FF%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

// The entropy-coded data of one scan: from after its SOS segment up to the marker that ends it,
// restart markers included.
struct ScanData {
    // Half open: `begin` is the first data byte, `end` the first byte after the data.
    qsizetype begin = 0, end = 0;
};

QList<ScanData> scanData(QByteArrayView jpeg)
{
    const QList<Marker> all = markers(jpeg);
    QList<ScanData> scans;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].code != 0xDA)
            continue;
        // The length field does not count the two marker bytes: an SOS at 600 with length 12 has
        // its data at 614. The end stays at the end of the file unless a marker is found below,
        // which covers files that were cut short.
        ScanData scan{all[i].offset + 2 + all[i].length, jpeg.size()};
        // Restart markers are part of the data, so the search passes over them to the first marker
        // of another kind.
        for (qsizetype j = i + 1; j < all.size(); ++j)
            if (!isRestart(all[j].code)) {
                scan.end = all[j].offset;
                break;
            }
        // A scan without data, as in a file cut right after its SOS segment, is left out, so the
        // callers never see an empty range.
        if (scan.end > scan.begin)
            scans.append(scan);
    }
    return scans;
}

// JPEG stores 16-bit numbers high byte first: 513 becomes 02 01. Both bytes must lie inside
// `data`.
void putBigEndian16(QByteArray& data, qsizetype offset, int value)
{
    data[offset] = char((value >> 8) & 0xFF);
    data[offset + 1] = char(value & 0xFF);
}

// Returns a changed copy. An offset outside the file leaves the copy as it was, so the file
// neither grows nor is written past its end.
QByteArray patched(QByteArrayView jpeg, qsizetype offset, quint8 value)
{
    QByteArray data = jpeg.toByteArray();
    if (offset >= 0 && offset < data.size())
        data[offset] = char(value);
    return data;
}

// A cut of the first `length` bytes, unless it is the whole file or nothing.
void addCut(QList<Specimen>& into, QByteArrayView jpeg, qsizetype length, const QString& where)
{
    if (length > 0 && length < jpeg.size())
        into.append(
            {QStringLiteral("cut at %1 (%2)").arg(length).arg(where), truncated(jpeg, length)});
}

Options sourceOptions(Source source)
{
    Options options;
    switch (source) {
    case Source::Baseline:
        break;
    case Source::Progressive:
        options.progressive = true;
        break;
    case Source::Grayscale:
        options.colours = Colours::Grayscale;
        break;
    case Source::Arithmetic:
        options.arithmetic = true;
        break;
    case Source::ArithmeticProgressive:
        options.arithmetic = true;
        options.progressive = true;
        break;
    case Source::Restarts:
        // One MCU to an interval: the 24 MCUs of the source picture get 23 restart markers between
        // them, which run through RST0 to RST7 and start over.
        options.restartInterval = 1;
        break;
    }
    return options;
}

// `jpeg` with `segment` inserted right after SOI, `count` times.
QByteArray withSegmentsAfterStart(QByteArrayView jpeg, QByteArrayView segment, int count)
{
    // Takes the first two bytes to be the SOI, which has to stay in front, so `jpeg` must have at
    // least two.
    QByteArray data = jpeg.first(2).toByteArray();
    data.reserve(jpeg.size() + segment.size() * count);
    for (int i = 0; i < count; ++i)
        data.append(segment);
    data.append(jpeg.sliced(2));
    return data;
}

} // namespace

QList<Source> sources()
{
    // Callers that go over all sources rely on this list, so a new Source belongs here as well as
    // in the switches of sourceOptions() and sourceName().
    return {Source::Baseline,   Source::Progressive,           Source::Grayscale,
            Source::Arithmetic, Source::ArithmeticProgressive, Source::Restarts};
}

QString sourceName(Source source)
{
    switch (source) {
    case Source::Baseline:
        return QStringLiteral("baseline");
    case Source::Progressive:
        return QStringLiteral("progressive");
    case Source::Grayscale:
        return QStringLiteral("grayscale");
    case Source::Arithmetic:
        return QStringLiteral("arithmetic");
    case Source::ArithmeticProgressive:
        return QStringLiteral("arithmetic progressive");
    case Source::Restarts:
        return QStringLiteral("restart markers");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

QByteArray sourceFile(Source source)
{
    return encodePattern(sourceOptions(source), kSourceSize);
}

// Cuts before, inside and after each marker, and for those with a length field also between its
// two bytes and one byte before the segment ends. A DQT at 20 with length 67 gives cuts at 20, 21,
// 22, 23 and 88.
QList<Specimen> cutsAtSegmentBoundaries(QByteArrayView jpeg)
{
    QList<Specimen> cuts;
    for (const Marker& marker : markers(jpeg)) {
        const QString name = markerName(marker.code);
        // For the SOI at offset 0 this would be a cut of nothing, which addCut() leaves out.
        addCut(cuts, jpeg, marker.offset, QStringLiteral("before %1").arg(name));
        addCut(cuts, jpeg, marker.offset + 1, QStringLiteral("after the FF of %1").arg(name));
        addCut(cuts, jpeg, marker.offset + 2, QStringLiteral("after %1").arg(name));
        if (marker.length > 0) {
            addCut(cuts, jpeg, marker.offset + 3,
                   QStringLiteral("inside the length of %1").arg(name));
            // The segment ends at offset + 2 + length, since the length counts its own two bytes
            // but not the marker's.
            addCut(cuts, jpeg, marker.offset + 2 + marker.length - 1,
                   QStringLiteral("before the last byte of %1").arg(name));
        }
    }
    addCut(cuts, jpeg, jpeg.size() - 1, QStringLiteral("inside EOI"));
    return cuts;
}

// Gives two kinds of cuts for each scan: up to 16 spread evenly over its data, and then those
// around FF bytes, where a reader has to look at two bytes together.
QList<Specimen> cutsInsideScans(QByteArrayView jpeg)
{
    constexpr int kSpread = 16;
    QList<Specimen> cuts;
    int scanNumber = 0;
    for (const ScanData& scan : scanData(jpeg)) {
        ++scanNumber;
        const qsizetype bytes = scan.end - scan.begin;
        // A set, because a short scan gives the same offset several times: with 4 bytes of data, 4
        // * i / 16 yields only 0 to 3.
        std::set<qsizetype> spread;
        for (int i = 0; i < kSpread; ++i)
            spread.insert(scan.begin + bytes * i / kSpread);
        for (qsizetype at : spread)
            addCut(
                cuts, jpeg, at,
                QStringLiteral("scan %1, %2 into its data").arg(scanNumber).arg(at - scan.begin));
        for (qsizetype at = scan.begin; at < scan.end; ++at) {
            // An FF in the last byte of the data has no partner within the scan, so there is no
            // pair to split.
            if (quint8(jpeg[at]) != 0xFF || at + 1 >= scan.end)
                continue;
            // In entropy-coded data this is the stuffed 00 or a restart code. Cutting after the FF
            // leaves the reader unable to tell which; cutting before a restart marker ends the
            // data on a whole interval.
            const quint8 next = quint8(jpeg[at + 1]);
            if (isRestart(next))
                addCut(cuts, jpeg, at,
                       QStringLiteral("scan %1, before RST%2").arg(scanNumber).arg(next - 0xD0));
            addCut(cuts, jpeg, at + 1,
                   QStringLiteral("scan %1, between FF and %2")
                       .arg(scanNumber)
                       .arg(next, 2, 16, QLatin1Char('0')));
        }
    }
    return cuts;
}

// Gives one specimen for each byte outside the entropy-coded data, with one random bit changed.
// The tables and scan headers between the scans of a progressive file are covered too, as is the
// EOI.
QList<Specimen> headerBitFlips(QByteArrayView jpeg, quint32 seed)
{
    QRandomGenerator random(seed);
    QList<Specimen> flips;
    const QList<ScanData> scans = scanData(jpeg);
    const auto inScanData = [&scans](qsizetype at) {
        return std::any_of(scans.begin(), scans.end(), [at](const ScanData& scan) {
            return at >= scan.begin && at < scan.end;
        });
    };
    for (qsizetype at = 0; at < jpeg.size(); ++at) {
        if (inScanData(at))
            continue;
        const int bit = int(random.bounded(8));
        QByteArray data = jpeg.toByteArray();
        // Flipping bit 3 of 0x43 gives 0x43 ^ 0x08 = 0x4B; the other bits stay.
        data[at] = char(quint8(data[at]) ^ (1u << bit));
        flips.append({QStringLiteral("bit %1 of byte %2 flipped").arg(bit).arg(at), data});
    }
    return flips;
}

// Gives 160 + 48 + 32 = 240 specimens when there is scan data. The three loops share one
// generator, so a change to the first count also changes what the later loops make from the same
// seed.
QList<Specimen> scanBitFlips(QByteArrayView jpeg, quint32 seed)
{
    constexpr int kSingles = 160, kBursts = 48, kFakeMarkers = 32;
    QRandomGenerator random(seed);
    QList<qsizetype> positions; // every byte of entropy-coded data, over all scans
    for (const ScanData& scan : scanData(jpeg))
        for (qsizetype at = scan.begin; at < scan.end; ++at)
            positions.append(at);
    QList<Specimen> flips;
    // anyPosition() would index an empty list otherwise.
    if (positions.isEmpty())
        return flips;
    const auto anyPosition = [&] {
        return positions[qsizetype(random.bounded(quint32(positions.size())))];
    };

    for (int i = 0; i < kSingles; ++i) {
        const qsizetype at = anyPosition();
        const int bit = int(random.bounded(8));
        QByteArray data = jpeg.toByteArray();
        data[at] = char(quint8(data[at]) ^ (1u << bit));
        flips.append({QStringLiteral("bit %1 of byte %2 flipped").arg(bit).arg(at), data});
    }
    for (int i = 0; i < kBursts; ++i) {
        const qsizetype at = anyPosition();
        // bounded(13) gives 0 to 12, so a burst has 4 to 16 flips.
        const int count = 4 + int(random.bounded(13));
        QByteArray data = jpeg.toByteArray();
        for (int flip = 0; flip < count; ++flip) {
            // The flips fall within 32 bytes from `at`, held to the last byte of the file. Near
            // the end of a scan they can reach the next header or the EOI, and two flips of the
            // same bit cancel out.
            const qsizetype where = std::min(at + qsizetype(random.bounded(32)), data.size() - 1);
            data[where] = char(quint8(data[where]) ^ (1u << random.bounded(8)));
        }
        flips.append({QStringLiteral("%1 bits flipped from byte %2").arg(count).arg(at), data});
    }
    // A marker where the data should go on: restart markers out of turn, EOI, SOS, SOF, DHT.
    static constexpr quint8 kCodes[] = {0xD0, 0xD3, 0xD7, 0xD9, 0xDA, 0xC0, 0xC4, 0xDD, 0x01, 0xFF};
    for (int i = 0; i < kFakeMarkers; ++i) {
        // Two bytes are written, so the last possible start is the second byte from the end.
        const qsizetype at = std::min(anyPosition(), jpeg.size() - 2);
        // Goes round the ten codes: in 32 files the first two come four times and the others three
        // times.
        const quint8 code = kCodes[i % std::size(kCodes)];
        QByteArray data = jpeg.toByteArray();
        data[at] = char(0xFF);
        data[at + 1] = char(code);
        flips.append(
            {QStringLiteral("marker FF%1 put at %2").arg(code, 2, 16, QLatin1Char('0')).arg(at),
             data});
    }
    return flips;
}

// Changes only the length field and leaves the segment's bytes alone, so a reader that believes
// the field goes on looking for markers at the wrong place.
QList<Specimen> wrongSegmentLengths(QByteArrayView jpeg)
{
    QList<Specimen> wrong;
    for (const Marker& marker : markers(jpeg)) {
        if (marker.length == 0)
            continue;
        const int length = int(marker.length);
        // The set merges values that coincide, and the true length is taken out. A DRI of length 4
        // gets 0, 1, 2, 3, 5, 104 and 65535, as half of 4 is the 2 already there. 0 and 1 are less
        // than the field's own two bytes.
        std::set<int> values = {0, 1, 2, length - 1, length / 2, length + 1, length + 100, 0xFFFF};
        values.erase(length);
        for (int value : values) {
            // Keeps to what two bytes can hold: a segment of length 65500 would otherwise ask for
            // 65600.
            if (value < 0 || value > 0xFFFF)
                continue;
            QByteArray data = jpeg.toByteArray();
            // The field follows the two marker bytes.
            putBigEndian16(data, marker.offset + 2, value);
            wrong.append({QStringLiteral("%1 at %2 with length %3 for %4")
                              .arg(markerName(marker.code))
                              .arg(marker.offset)
                              .arg(value)
                              .arg(length),
                          data});
        }
    }
    return wrong;
}

QList<Specimen> wrongDimensions(QByteArrayView jpeg)
{
    const Frame header = frame(jpeg);
    // Kept to 16 bits like the fields in the file, so the products below can wrap: a width of
    // 20000 times 4 is written as 80000 - 65536 = 14464. The 96 x 64 source gives 97 x 65 and 384
    // x 256.
    const auto w = quint16(header.width), h = quint16(header.height);
    const std::initializer_list<std::pair<quint16, quint16>> sizes = {
        {0, h},
        {w, 0},
        {0, 0},
        {1, 1},
        {quint16(w + 1), quint16(h + 1)},
        {quint16(w * 4), quint16(h * 4)},
        {65535, 65535},
        {65535, 1},
        {1, 65535},
        {8192, 8192},  // 256 MiB of pixels: at the limit
        {8193, 8192},  // just over it
        {65535, 1024}, // 256 MiB less 4 KiB, wide
        {65535, 1025}, // just over it
    };
    QList<Specimen> wrong;
    for (const auto& [width, height] : sizes)
        wrong.append({QStringLiteral("claiming %1 x %2").arg(width).arg(height),
                      withDimensions(jpeg, width, height)});
    return wrong;
}

// Patches single fields of the frame header and the first scan header, mostly to values a decoder
// has to refuse. `jpeg` must contain both headers, since their offsets are used without a test for
// -1.
QList<Specimen> unsupportedFrames(QByteArrayView jpeg)
{
    // Counted from the FF of the SOF: the code is at 1, the length at 2, the precision at 4, the
    // height at 5, the width at 7 and the component count at 9. Three bytes for each component
    // follow.
    const qsizetype sof = frameOffset(jpeg);
    const qsizetype sos = firstScanOffset(jpeg);
    const quint8 kind = quint8(jpeg[sof + 1]);
    const int components = quint8(jpeg[sof + 9]);
    QList<Specimen> frames;
    const auto add = [&frames](const QString& name, QByteArray data) {
        frames.append({name, std::move(data)});
    };

    for (const int precision : {12, 16, 0, 7, 255})
        add(QStringLiteral("%1-bit precision").arg(precision),
            patched(jpeg, sof + 4, quint8(precision)));
    // SOF3 is lossless, SOF5 to SOF7 hierarchical, SOF11 and SOF13 to SOF15 their arithmetic
    // forms; SOF1, SOF2, SOF9 and SOF10 are the other decodable kinds.
    for (const quint8 code :
         {0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF})
        if (code != kind)
            add(QStringLiteral("frame marker %1 in place of %2")
                    .arg(markerName(code), markerName(kind)),
                patched(jpeg, sof + 1, code));

    // Only the count changes, so it no longer agrees with the segment length: three components
    // make a length of 8 + 3 * 3 = 17, and four would need 20. For a grayscale file components - 1
    // is 0 again.
    for (const int count : {0, components - 1, components + 1, 255})
        if (count >= 0)
            add(QStringLiteral("frame of %1 components in a header of %2")
                    .arg(count)
                    .arg(components),
                patched(jpeg, sof + 9, quint8(count)));
    const qsizetype firstComponent = sof + 10; // id, sampling factors, quantization table
    // The high half is the horizontal factor and the low half the vertical one, and JPEG allows 1
    // to 4 in each. 0x00, 0x50, 0x05 and 0xFF break that range; 0x44, 0x13 and 0x31 keep to it but
    // make unusual layouts.
    for (const quint8 factors : {0x00, 0x50, 0x05, 0x44, 0x13, 0x31, 0xFF})
        add(QStringLiteral("sampling factors %1 for the first component")
                .arg(factors, 2, 16, QLatin1Char('0')),
            patched(jpeg, firstComponent + 1, factors));
    // With a single component the last one is the first, and the byte three further on would
    // belong to the next segment.
    if (components > 1) {
        add(QStringLiteral("sampling factors 13 for the last component"),
            patched(jpeg, firstComponent + 3 * (components - 1) + 1, 0x13));
        // Writes the first component's id over the second's.
        add(QStringLiteral("two components with one id"),
            patched(jpeg, firstComponent + 3, quint8(jpeg[firstComponent])));
    }
    // Tables are numbered 0 to 3, so 3 is a legal number, though libjpeg's default settings fill
    // only 0 and 1; 4 and 255 are out of range.
    for (const quint8 table : {3, 4, 255})
        add(QStringLiteral("quantization table %1").arg(table),
            patched(jpeg, firstComponent + 2, table));

    // The first scan header: component count, component ids, table selectors, spectral
    // selection and successive approximation.
    const qsizetype scanComponents = sos + 4;
    const int inScan = quint8(jpeg[scanComponents]);
    for (const quint8 count : {0, 4, 5, 255})
        if (count != inScan)
            add(QStringLiteral("scan of %1 components in a header of %2").arg(count).arg(inScan),
                patched(jpeg, scanComponents, count));
    // libjpeg gives the components of grayscale and YCbCr files the ids 1 to 3, so 9 belongs to
    // none of them.
    add(QStringLiteral("scan naming a component the frame lacks"),
        patched(jpeg, scanComponents + 1, 0x09));
    // The high half picks the DC table and the low half the AC table, each from 0 to 3: 0x33 is
    // legal in form, the other two are not.
    for (const quint8 tables : {0x33, 0x44, 0xFF})
        add(QStringLiteral("scan with table selectors %1").arg(tables, 2, 16, QLatin1Char('0')),
            patched(jpeg, scanComponents + 2, tables));
    // The count is followed by two bytes for each component, so with three components the spectral
    // selection starts 7 bytes after the count.
    const qsizetype spectral = scanComponents + 1 + 2 * inScan;
    // A band runs from ss to se within 0 to 63. The first pair is reversed, 64 and 255 lie past
    // the end, and 1 to 63 is a legal band only in a progressive scan of one component.
    for (const auto& [ss, se] :
         std::initializer_list<std::pair<quint8, quint8>>{{63, 0}, {0, 64}, {1, 63}, {0, 255}}) {
        QByteArray data = patched(jpeg, spectral, ss);
        data[spectral + 1] = char(se);
        add(QStringLiteral("scan with spectral selection %1 to %2").arg(ss).arg(se), data);
    }
    // The high half is the previous bit position (Ah), the low half the current one (Al).
    for (const quint8 approximation : {0x01, 0x10, 0x0E, 0xEE, 0xFF})
        add(QStringLiteral("scan with successive approximation %1")
                .arg(approximation, 2, 16, QLatin1Char('0')),
            patched(jpeg, spectral + 2, approximation));
    return frames;
}

// Makes files that ask for far more work than their picture is worth, by the number of scans, by
// the size they claim or by the number of segments before the picture.
QList<Specimen> floods()
{
    QList<Specimen> many;
    const auto add = [&many](const QString& name, QByteArray data) {
        many.append({name, std::move(data)});
    };
    add(QStringLiteral("2112 scans, 16 x 16"), thousandsOfScans(QSize(16, 16)));
    add(QStringLiteral("2112 scans, 256 x 192"), thousandsOfScans(QSize(256, 192)));
    add(QStringLiteral("2112 scans claiming 8192 x 8192"),
        withDimensions(thousandsOfScans(QSize(16, 16)), 8192, 8192));

    // A hundred scans and more, each over every block of the largest picture the decoder takes:
    // the work of the scans decides, not their number.
    Options limit;
    // Three components allow 4 to 190 scans, so 100 and the 101 below both fit the script.
    limit.scans = spectralScript(3, 100);
    const QByteArray hundred = encodePattern(limit, QSize(16, 16));
    add(QStringLiteral("100 scans claiming 8192 x 8192"), withDimensions(hundred, 8192, 8192));
    limit.scans = spectralScript(3, 101);
    add(QStringLiteral("101 scans claiming 8192 x 8192"),
        withDimensions(encodePattern(limit, QSize(16, 16)), 8192, 8192));

    // libjpeg's simple progression writes 10 scans for a YCbCr picture. Repeating the last one 90
    // times therefore makes 100 scans, and the 3000 below come from adding 2990.
    Options progressive;
    progressive.progressive = true;
    const QByteArray simple = encodePattern(progressive, kSourceSize);
    add(QStringLiteral("last scan repeated 10000 times"), withLastScanRepeated(simple, 10000));
    add(QStringLiteral("last scan repeated 90 times claiming 8192 x 8192"),
        withDimensions(withLastScanRepeated(simple, 90), 8192, 8192));
    add(QStringLiteral("3000 scans claiming 8192 x 8192"),
        withDimensions(withLastScanRepeated(simple, 3000 - scanCount(simple)), 8192, 8192));
    Options arithmetic = progressive;
    arithmetic.arithmetic = true;
    add(QStringLiteral("arithmetic, last scan repeated 10000 times"),
        withLastScanRepeated(encodePattern(arithmetic, kSourceSize), 10000));

    const QByteArray baseline = encodePattern({}, kSourceSize);
    // The stated length of 6 covers itself and the four letters. The explicit size of 8 keeps the
    // bytes after the zero, where a plain C string would end.
    add(QStringLiteral("20000 comment segments"),
        withSegmentsAfterStart(baseline, QByteArray("\xFF\xFE\x00\x06note", 8), 20000));
    // JPEG allows any number of FF bytes before a marker, so this file stays valid.
    add(QStringLiteral("100000 fill bytes"),
        withSegmentsAfterStart(baseline, QByteArray("\xFF"), 100000));
    // 0xFFFF is the largest length a segment can state. It counts its own two bytes, so 0xFFFD
    // bytes of content follow, and with the marker each segment takes 65537 bytes.
    add(QStringLiteral("64 application segments of 64 KiB"),
        withSegmentsAfterStart(baseline,
                               QByteArray("\xFF\xE5\xFF\xFF", 4) + QByteArray(0xFFFD, 'x'), 64));
    // The first Huffman table segment, which libjpeg writes into a baseline file ahead of its
    // scan; it is repeated below with its two marker bytes in front.
    const Marker table = [&] {
        for (const Marker& marker : markers(baseline))
            if (marker.code == 0xC4)
                return marker;
        return Marker{};
    }();
    add(QStringLiteral("a Huffman table defined 5000 times"),
        withSegmentsAfterStart(
            baseline, QByteArrayView(baseline).sliced(table.offset, 2 + table.length), 5000));
    return many;
}

// Makes files for which libjpeg has to hold the coefficients of the whole picture, because their
// data is spread over several scans. They are encoded at 16 x 16 and then claim a large frame, so
// the files stay small while the buffers do not.
QList<Specimen> wholeImageBuffers()
{
    // `components` must agree with `colours`, as it sizes the scan script further down.
    struct Layout {
        const char* name;
        Colours colours;
        Sampling sampling;
        int components;
    };
    static constexpr Layout kLayouts[] = {
        {"grayscale", Colours::Grayscale, Sampling::S420, 1},
        {"4:2:0", Colours::Rgb, Sampling::S420, 3},
        {"4:4:4", Colours::Rgb, Sampling::S444, 3},
        {"CMYK", Colours::CmykAdobe, Sampling::S444, 4},
        {"YCCK", Colours::Ycck, Sampling::S420, 4},
    };
    QList<Specimen> files;
    for (const Layout& layout : kLayouts) {
        Options options;
        options.colours = layout.colours;
        options.sampling = layout.sampling;
        // Gives the first file libjpeg's own progression. The script set further down overrides it
        // for the second file, which reuses these options.
        options.progressive = true;
        files.append({QStringLiteral("progressive %1").arg(layout.name),
                      withDimensions(encodePattern(options, QSize(16, 16)), 8192, 8192)});
        // A hundred scans (64 for the one component), each going over every block of its
        // component: for four components close to the whole budget of the scans' work.
        options.scans =
            spectralScript(layout.components, std::min(100, 1 + 63 * layout.components));
        files.append({QStringLiteral("%1 scans, %2").arg(options.scans.size()).arg(layout.name),
                      withDimensions(encodePattern(options, QSize(16, 16)), 8192, 8192)});
    }

    // Sequential, but one scan per component: libjpeg keeps the coefficients all the same.
    Options sequential;
    sequential.colours = Colours::CmykAdobe;
    sequential.sampling = Sampling::S444;
    // A script whose scans take the full band 0 to 63 is written as a sequential file; splitting
    // the band would make it progressive.
    for (int component = 0; component < 4; ++component)
        sequential.scans.append({{component}, 0, 63});
    files.append({QStringLiteral("sequential, a scan per component, CMYK"),
                  withDimensions(encodePattern(sequential, QSize(16, 16)), 8192, 8192)});

    // Every component sampled 4 x 4 makes MCUs of 32 x 32 pixels, so the frame is rounded up by
    // the most: 31 rows of the widest frame within the pixel bound. Only scans of one component
    // can hold such blocks.
    Options single;
    single.colours = Colours::CmykAdobe;
    single.sampling = Sampling::S444;
    // Sending DC and AC apart makes the file progressive without the `progressive` flag.
    for (int component = 0; component < 4; ++component) {
        single.scans.append({{component}, 0, 0});
        single.scans.append({{component}, 1, 63});
    }
    // 993 is 31 * 32 + 1, so the height rounds up to 1024 lines and the width from 65500 to 65504.
    // The sampling factors are patched in afterwards, as the picture itself is encoded with 1 x 1.
    files.append(
        {QStringLiteral("progressive CMYK sampled 4 x 4, 65500 x 993"),
         withSampling(withDimensions(encodePattern(single, QSize(16, 16)), 65500, 993), 4, 4)});
    return files;
}

// Gives other picture formats, plain bytes, and JPEG files reduced to a fragment or to bare
// markers.
QList<Specimen> notJpeg()
{
    // A fixed seed, so that the noise is the same in each run.
    QRandomGenerator random(0x5eed);
    QByteArray noise(4096, Qt::Uninitialized);
    for (char& byte : noise)
        byte = char(random.bounded(256));
    const QByteArray baseline = encodePattern({}, kSourceSize);
    // Splits the baseline file in two, so that its entropy-coded data can be offered without the
    // tables needed to read it.
    const qsizetype scan = headersEnd(baseline);

    return {
        {QStringLiteral("PNG"), png(pattern())},
        {QStringLiteral("text"), QByteArray("Mercedes-Benz 300 SL, 1954\r\n")},
        {QStringLiteral("GIF header"), QByteArray("GIF89a\x10\x00\x10\x00\x80\x00\x00", 13)},
        {QStringLiteral("BMP header"),
         QByteArray("BM\x36\x00\x0C\x00\x00\x00\x00\x00\x36\x00", 12)},
        {QStringLiteral("1 KiB of zeros"), QByteArray(1024, '\0')},
        {QStringLiteral("1 KiB of FF"), QByteArray(1024, '\xFF')},
        {QStringLiteral("noise"), noise},
        {QStringLiteral("SOI, then noise"), QByteArray("\xFF\xD8", 2) + noise},
        {QStringLiteral("SOI"), QByteArray("\xFF\xD8", 2)},
        {QStringLiteral("SOI, FF"), QByteArray("\xFF\xD8\xFF", 3)},
        {QStringLiteral("SOI twice"), QByteArray("\xFF\xD8\xFF\xD8", 4)},
        {QStringLiteral("EOI"), QByteArray("\xFF\xD9", 2)},
        {QStringLiteral("SOI, EOI"), QByteArray("\xFF\xD8\xFF\xD9", 4)},
        {QStringLiteral("SOI, 100000 fill bytes"),
         QByteArray("\xFF\xD8", 2) + QByteArray(100000, '\xFF')},
        {QStringLiteral("JPEG without SOI"), baseline.sliced(2)},
        {QStringLiteral("scan data alone"), baseline.sliced(scan)},
        {QStringLiteral("SOI, then scan data"), QByteArray("\xFF\xD8", 2) + baseline.sliced(scan)},
    };
}

} // namespace jpegcorpus
