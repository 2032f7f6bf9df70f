#pragma once

// Broken and hostile JPEG data made from valid files at run time: cuts, bit flips, wrong segment
// lengths, impossible or enormous sizes, frame kinds libjpeg-turbo does not decode, floods of
// scans and segments, and data that is no JPEG at all. Every damage is deterministic, so a file
// that trips a test is made again on the next run by the same name.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMetaType>
#include <QString>

namespace jpegcorpus {

// One generated file and what was done to make it, e.g. "cut at 623 (inside SOS)".
struct Specimen {
    QString name;
    QByteArray data;
};

// The valid files the damaged ones start from: 96 x 64 colour pictures, 4:2:0 but the grayscale
// one.
enum class Source { Baseline, Progressive, Grayscale, Arithmetic, ArithmeticProgressive, Restarts };
QList<Source> sources();
QString sourceName(Source source);
QByteArray sourceFile(Source source);

// Cut before each marker, after its 0xFF, after its code and inside its length field.
QList<Specimen> cutsAtSegmentBoundaries(QByteArrayView jpeg);
// Cut at points spread over each scan's entropy-coded data, right after 0xFF bytes in it (in the
// middle of a stuffed pair or of a restart marker) and right before each restart marker.
QList<Specimen> cutsInsideScans(QByteArrayView jpeg);
// One bit flipped in every byte of every marker segment, those between the scans of a
// progressive file too, the bit chosen by `seed`.
QList<Specimen> headerBitFlips(QByteArrayView jpeg, quint32 seed);
// Single bit flips, and bursts of flips close together, at positions in the entropy-coded data
// chosen by `seed`.
QList<Specimen> scanBitFlips(QByteArrayView jpeg, quint32 seed);
// Every marker segment's length field set to 0, 1, 2, too short and too long by a little and by
// a lot, and 0xFFFF.
QList<Specimen> wrongSegmentLengths(QByteArrayView jpeg);
// The frame header claiming a zero, an odd, a larger, an enormous size, and sizes just at and
// just over the decoder's pixel limit (64 Mi pixels); the scan data stays as it was.
QList<Specimen> wrongDimensions(QByteArrayView jpeg);
// The frame header turned into frame kinds and precisions that libjpeg-turbo 8-bit builds do
// not decode (12 and 16 bits, lossless, hierarchical), and impossible component and scan fields.
QList<Specimen> unsupportedFrames(QByteArrayView jpeg);

// Files whose cost grows with what they claim rather than with their size: thousands of scans,
// scans repeated over and over, tens of thousands of marker segments.
QList<Specimen> floods();
// Progressive and multi-scan files claiming the largest size the decoder's pixel limit lets
// through (8192 x 8192), in each component layout: libjpeg keeps every coefficient of such a
// file, 2 bytes each, from the first scan to the last, on top of the decoded picture.
QList<Specimen> wholeImageBuffers();
// Data that is not JPEG at all, or only starts like it.
QList<Specimen> notJpeg();

} // namespace jpegcorpus

Q_DECLARE_METATYPE(jpegcorpus::Specimen)
