// virdelon-bench: the program's costs measured side by side with what the same work costs done
// as plainly as the libraries allow. docs/performance.md says how to read the output.

#include "harness.h"
#include "jpegfixtures.h"
#include "photographs.h"
#include "plaindecode.h"

#include "onscreen.h"

#include "catalog/catalog.h"
#include "exhibits/brandselection.h"
#include "pictures/jpegdecoder.h"
#include "pictures/picturebox.h"
#include "pictures/pictureloader.h"
#include "project1/exhibition.h"
#include "project1/exhibitionapplication.h"
#include "unit1/unit1.h"
#include "unit2/unit2.h"
#include "windowframe/windowframe.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using harness::Clock;
using harness::secondsSince;

// The photographs of the BMW selection of the Germany window, relative paths with "/" between
// their parts, in the order the catalog lists its rows.
std::vector<QString> bmwPhotographs()
{
    std::vector<QString> paths;
    for (const auto& exhibit : catalog::entry(catalog::Brand::GerBmw).rows) {
        if (!exhibit)
            continue;
        const std::string_view path = exhibit->photograph;
        paths.push_back(QString::fromUtf8(path.data(), qsizetype(path.size())).replace('\\', '/'));
    }
    return paths;
}

// The message goes to standard error, so it never mixes with the numbers a child prints for its
// parent. In a child, exit code 1 makes runChild stop the parent as well. Being noreturn, it can
// end a function that has to return a value, as in childMain.
[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "virdelon-bench: %s\n", message.c_str());
    std::exit(1);
}

// Written to standard error, so the report on standard output can be redirected without these
// lines in it.
void progress(const char* what)
{
    std::fprintf(stderr, "virdelon-bench: %s\n", what);
    std::fflush(stderr);
}

// ---- files -------------------------------------------------------------------------------------

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates the missing parent folders, so callers can pass nested paths such as auto/bmw/2.jpg.
    // A folder that cannot be made shows up as a failed open below.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        fail("cannot write " + path.toStdString());
}

// For the embedded pictures: QFile also opens paths of Qt's resource system, which the plain
// open() of plainRead cannot reach.
QByteArray readWithQt(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read " + path.toStdString());
    return file.readAll();
}

// The floor's file read: open, one read into a buffer of the file's size, close.
struct FileBytes {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

FileBytes plainRead(const char* path)
{
    FileBytes file;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat info = {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        fail(std::string("cannot open ") + path);
    file.size = std::size_t(info.st_size);
    // new char[] leaves the buffer uninitialised. std::make_unique would fill it with zeros first,
    // extra work that would make the floor slower than it needs to be.
    file.bytes.reset(new char[file.size]);
    std::size_t done = 0;
    // read() may deliver less than was asked, so each round continues at offset `done`. A result
    // of 0 means the file ended before the size fstat gave, and counts as a failure. An empty file
    // skips the loop.
    while (done < file.size) {
        const ssize_t got = ::read(fd, file.bytes.get() + done, file.size - done);
        if (got <= 0)
            fail(std::string("cannot read ") + path);
        done += std::size_t(got);
    }
    ::close(fd);
    return file;
}

// Writes the four photographs of the BMW selection under `root`/auto/bmw and returns their bytes.
std::vector<QByteArray> writeSelection(const QString& root, QSize size, unsigned seed)
{
    std::vector<QByteArray> files;
    for (const QString& path : bmwPhotographs()) {
        files.push_back(photographs::make(size, seed++));
        writeFile(root + '/' + path, files.back());
    }
    return files;
}

// ---- windows -----------------------------------------------------------------------------------

// Waits until a shown window is exposed and its first paint is done.
void settle(QWidget* window)
{
    if (!waitUntilShown(window))
        fail("the window was never exposed");
}

// The window must have at least four rows. The pointers are borrowed and stay in row order, the
// order in which the callers check and draw them.
std::array<PictureBox*, 4> rowPictures(TFormGER* window)
{
    const CategoryView view = window->categoryView();
    return {view.rows[0].picture, view.rows[1].picture, view.rows[2].picture, view.rows[3].picture};
}

// The BMW selection as the program runs it, but throwing instead of showing the failure box, so
// that a broken set-up stops the benchmark rather than waiting for a visitor.
void selectBmwDirectly()
{
    // A failed selection reaches this function as an exception. It is turned into a message and
    // exit code 1, which a parent process can notice when this runs in a child.
    try {
        selectBrand(FormGER->categoryView(), catalog::entry(catalog::Brand::GerBmw));
    } catch (const std::exception& error) {
        fail(std::string("the brand selection failed: ") + error.what());
    }
}

// Compares sizes, not pixels. That catches an empty row, or one still holding a picture from a
// step with another photograph size.
void checkRows(QSize expected)
{
    for (PictureBox* box : rowPictures(FormGER))
        if (box->picture().size() != expected)
            fail("a row does not hold the photograph it should");
}

// A widget that only draws a picture box's picture where the box draws it: what is left of a
// picture box when the program's own code is taken away.
class BareImage : public QWidget {
public:
    // Keeps the pointer without owning the box, which therefore has to outlive this widget. The
    // picture is fetched at each paint, so a later selection shows up here too.
    BareImage(const PictureBox* box, QWidget* parent) : QWidget(parent), box_(box) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(box_->destination(), box_->picture());
    }

private:
    const PictureBox* box_;
};

// The same window made of Qt's own widgets: same places, texts, fonts, visibility and stacking,
// its picture boxes replaced by BareImage.
std::unique_ptr<QWidget> bareCopy(QWidget* window)
{
    auto copy = std::make_unique<QWidget>();
    copy->setWindowTitle(window->windowTitle());
    copy->setGeometry(window->geometry());
    // children() lists direct children from the bottom of the stack to the top, as raising or
    // lowering a widget moves it in the list. Creating the copies in this order therefore repeats
    // the stacking.
    for (QObject* object : window->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child)
            continue;
        QWidget* made = nullptr;
        if (auto* box = qobject_cast<PictureBox*>(child)) {
            made = new BareImage(box, copy.get());
        } else if (auto* button = qobject_cast<QPushButton*>(child)) {
            made = new QPushButton(button->text(), copy.get());
        } else if (auto* label = qobject_cast<QLabel*>(child)) {
            auto* plainLabel = new QLabel(label->text(), copy.get());
            plainLabel->setAlignment(label->alignment());
            made = plainLabel;
        } else {
            made = new QWidget(copy.get());
        }
        made->setFont(child->font());
        made->setEnabled(child->isEnabled());
        made->setGeometry(child->geometry());
        // isVisibleTo tells whether the child would show along with its window, even if the window
        // itself is hidden at the moment. A new child appears with its parent unless it is hidden
        // explicitly.
        if (!child->isVisibleTo(window))
            made->hide();
    }
    return copy;
}

// The icon every exhibition window carries.
const QString kWindowIcon = QStringLiteral(":/icons/window.ico");

// What the floor of the start-up builds for one window: a bare QWidget with as many children of
// each kind, with the same texts, places and fonts.
struct ChildBlueprint {
    // Plain stands for whatever is neither a QPushButton nor a QLabel. bareWindows makes a QWidget
    // of it.
    enum Kind { Label, Button, Plain } kind;
    QString text;
    QRect geometry;
    std::optional<QFont> font; // only where the window sets one (a pixel height, a fitted size)
};

// Holds copies of values and no pointers to widgets, so it can still be used after the described
// windows are destroyed. measureStartup depends on that.
struct WindowBlueprint {
    QString title;
    QRect geometry;
    std::vector<ChildBlueprint> children;
};

struct ExhibitionBlueprint {
    std::vector<WindowBlueprint> windows;
    // One entry for each picture box that names an embedded picture, over all windows. A path used
    // by two boxes stands here twice, and is then decoded twice by the floor and counted twice in
    // the memory sum.
    QStringList embeddedPictures;
};

// Records what bareWindows has to rebuild, taken from the live windows, so that the floor follows
// the program when its windows change.
ExhibitionBlueprint describe(const ExhibitionWindows& exhibition)
{
    const QList<QSize> iconSizes = QIcon(kWindowIcon).availableSizes();
    ExhibitionBlueprint blueprint;
    for (QWidget* window : exhibition.windows()) {
        // Comparing the available sizes checks that the window has the icon the floor will load.
        // The isEmpty test is needed because two icons that both failed to load would otherwise
        // compare equal.
        if (iconSizes.isEmpty() || window->windowIcon().availableSizes() != iconSizes)
            fail("a window does not carry the window icon the floor sets");
        WindowBlueprint w{window->windowTitle(), window->geometry(), {}};
        // findChildren also descends into nested widgets, so the count covers the whole tree.
        // bareWindows makes all of them direct children of the window.
        for (QWidget* child : window->findChildren<QWidget*>()) {
            ChildBlueprint c{ChildBlueprint::Plain, QString(), child->geometry(), std::nullopt};
            if (auto* button = qobject_cast<QPushButton*>(child))
                c = {ChildBlueprint::Button, button->text(), child->geometry(), std::nullopt};
            else if (auto* label = qobject_cast<QLabel*>(child))
                c = {ChildBlueprint::Label, label->text(), child->geometry(), std::nullopt};
            // Qt sets this attribute when a widget is given a font of its own; an inherited font
            // leaves it clear. The floor then calls setFont for the same widgets, not for all of
            // them.
            if (child->testAttribute(Qt::WA_SetFont))
                c.font = child->font();
            w.children.push_back(std::move(c));
            // Separate from the choice of kind above: a picture box gets its blueprint like any
            // other child, and its embedded picture is noted in addition, to be decoded by the
            // floor.
            if (auto* box = qobject_cast<PictureBox*>(child);
                box && !box->embeddedPicture().isEmpty())
                blueprint.embeddedPictures << box->embeddedPicture();
        }
        blueprint.windows.push_back(std::move(w));
    }
    return blueprint;
}

// The blueprint written to a file, for a child process to build the floor again without
// building the program's windows first.
void save(const ExhibitionBlueprint& blueprint, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail("cannot write " + path.toStdString());
    QDataStream out(&file);
    out << qint64(blueprint.windows.size());
    for (const WindowBlueprint& w : blueprint.windows) {
        out << w.title << w.geometry << qint64(w.children.size());
        for (const ChildBlueprint& c : w.children) {
            out << qint32(c.kind) << c.text << c.geometry << bool(c.font);
            if (c.font)
                out << *c.font;
        }
    }
    out << blueprint.embeddedPictures;
}

ExhibitionBlueprint load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read " + path.toStdString());
    QDataStream in(&file);
    ExhibitionBlueprint blueprint;
    qint64 windows = 0;
    in >> windows;
    for (qint64 i = 0; i < windows && in.status() == QDataStream::Ok; ++i) {
        WindowBlueprint w;
        qint64 children = 0;
        in >> w.title >> w.geometry >> children;
        for (qint64 j = 0; j < children && in.status() == QDataStream::Ok; ++j) {
            qint32 kind = 0;
            bool hasFont = false;
            ChildBlueprint c{ChildBlueprint::Plain, QString(), QRect(), std::nullopt};
            in >> kind >> c.text >> c.geometry >> hasFont;
            c.kind = ChildBlueprint::Kind(kind);
            if (hasFont) {
                QFont font;
                in >> font;
                c.font = font;
            }
            w.children.push_back(std::move(c));
        }
        blueprint.windows.push_back(std::move(w));
    }
    in >> blueprint.embeddedPictures;
    if (in.status() != QDataStream::Ok)
        fail("a blueprint that cannot be read back: " + path.toStdString());
    return blueprint;
}

// Each child is created with its window as parent and so belongs to it. Clearing the returned
// vector deletes the whole set.
std::vector<std::unique_ptr<QWidget>> bareWindows(const ExhibitionBlueprint& blueprint)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const WindowBlueprint& w : blueprint.windows) {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(w.title);
        window->setGeometry(w.geometry);
        for (const ChildBlueprint& c : w.children) {
            QWidget* child = nullptr;
            switch (c.kind) {
            case ChildBlueprint::Label:
                child = new QLabel(c.text, window.get());
                break;
            case ChildBlueprint::Button:
                child = new QPushButton(c.text, window.get());
                break;
            case ChildBlueprint::Plain:
                child = new QWidget(window.get());
                break;
            }
            // Has to come before adjustSize below, which measures the text in the label's current
            // font.
            if (c.font)
                child->setFont(*c.font);
            // adjustSize keeps the position set here and replaces the size, so for a label the
            // recorded width and height do not last.
            child->setGeometry(c.geometry);
            // A label's definition gives its place; its size is its text's, as Qt measures it.
            if (c.kind == ChildBlueprint::Label)
                child->adjustSize();
        }
        windows.push_back(std::move(window));
    }
    // The icon read and decoded once, for all the windows.
    const QIcon icon(kWindowIcon);
    // QIcon shares its data between copies, so handing it to every window does not load the file
    // again.
    for (const auto& window : windows)
        window->setWindowIcon(icon);
    return windows;
}

// ---- child processes ---------------------------------------------------------------------------

// Resident size, and of it the anonymous memory and the pages backed by files (code, fonts).
void printResidentSize()
{
    // Three numbers on one line, separated by spaces, as childNumbers splits them. measureMemory
    // picks them by position, so their order here must match its use there.
    std::printf("%lld %lld %lld\n", static_cast<long long>(harness::statusBytes("VmRSS")),
                static_cast<long long>(harness::statusBytes("RssAnon")),
                static_cast<long long>(harness::statusBytes("RssFile")));
}

// The resident size of the exhibition after start-up, with the main window on screen.
int childMemoryOurs(int argc, char** argv)
{
    ExhibitionApplication application(argc, argv);
    auto windows = std::make_unique<ExhibitionWindows>();
    windowframe::showAsLeft(FormMAIN);
    settle(FormMAIN);
    printResidentSize();
    return 0;
}

QStringList distinct(QStringList pictures)
{
    pictures.removeDuplicates();
    return pictures;
}

// The program's own icon of six sizes, which it takes as the application's icon at start-up.
const QString kApplicationIcon = QStringLiteral(":/icons/mainicon.ico");

// The resident size of the start-up floor's work in a process of its own: the bare windows of the
// blueprint at `path`, the window icon and the application's icon, and the embedded pictures
// decoded by plain libjpeg-turbo and kept, one decode for a picture two windows show, with the
// first window, the main one, on screen.
int childMemoryFloor(int argc, char** argv, const QString& path)
{
    QApplication application(argc, argv);
    application.setWindowIcon(QIcon(kApplicationIcon));
    const ExhibitionBlueprint blueprint = load(path);
    auto windows = bareWindows(blueprint);
    std::vector<plain::Pixels> pictures;
    for (const QString& picture : distinct(blueprint.embeddedPictures)) {
        const QByteArray bytes = readWithQt(picture);
        pictures.push_back(plain::decode(bytes.constData(), std::size_t(bytes.size())));
    }
    windows.front()->show();
    settle(windows.front().get());
    printResidentSize();
    return 0;
}

// Peak resident growth of one BMW selection and its paint, from the photographs in `dir`.
int childGrowthOurs(int argc, char** argv, const QString& dir)
{
    if (!QDir::setCurrent(dir))
        fail("no such folder " + dir.toStdString());
    ExhibitionApplication application(argc, argv);
    auto windows = std::make_unique<ExhibitionWindows>();
    windowframe::showAsLeft(FormGER);
    settle(FormGER);
    const auto baseline = harness::startPeakMeasurement();
    selectBmwDirectly();
    FormGER->repaint();
    const auto peak = harness::statusBytes("VmHWM");
    for (PictureBox* box : rowPictures(FormGER))
        if (box->picture().isNull())
            fail("a row stayed empty");
    std::printf("%lld %lld\n", static_cast<long long>(baseline), static_cast<long long>(peak));
    return 0;
}

// The same for the floor: each file read and decoded, its pixels kept as the rows keep theirs.
int childGrowthFloor(const QString& dir)
{
    const auto baseline = harness::startPeakMeasurement();
    std::vector<plain::Pixels> kept;
    for (const QString& path : bmwPhotographs()) {
        const FileBytes file = plainRead(QFile::encodeName(dir + '/' + path).constData());
        kept.push_back(plain::decode(file.bytes.get(), file.size));
    }
    const auto peak = harness::statusBytes("VmHWM");
    std::printf("%lld %lld\n", static_cast<long long>(baseline), static_cast<long long>(peak));
    return 0;
}

int childMain(int argc, char** argv)
{
    const std::string mode = argv[2];
    if (mode == "memory-ours")
        return childMemoryOurs(argc, argv);
    if (mode == "memory-floor" && argc > 3)
        return childMemoryFloor(argc, argv, QString::fromLocal8Bit(argv[3]));
    if (mode == "growth-ours" && argc > 3)
        return childGrowthOurs(argc, argv, QString::fromLocal8Bit(argv[3]));
    if (mode == "growth-floor" && argc > 3)
        return childGrowthFloor(QString::fromLocal8Bit(argv[3]));
    fail("unknown child mode " + mode);
}

// simplified() removes the line end and merges spaces, so "1200 3400\n" gives {1200, 3400}. A word
// that is no number becomes 0, and empty output gives a single 0. Callers therefore check how many
// numbers came back.
std::vector<long long> childNumbers(const QStringList& arguments)
{
    std::vector<long long> numbers;
    for (const QByteArray& word : harness::runChild(arguments).simplified().split(' '))
        numbers.push_back(word.toLongLong());
    return numbers;
}

// ---- the report --------------------------------------------------------------------------------

struct Row {
    // The figures are stored as finished text, so that times and memory sizes fit the same table.
    // The ratio stays a number; above 1 means that ours costs more than the floor.
    std::string what;
    std::string ours, floor;
    double ratio;
    std::string floorName;
};

// Filled in two passes by measureGrowth: size, folder and times first, then the two peaks from
// child processes that read the same folder. The peaks are growth above each child's baseline, in
// bytes.
struct GrowthRow {
    QSize size;
    QString dir;
    harness::Medians time;
    long long oursPeak = 0, floorPeak = 0;
};

// A crafted file, the worst of its frame within the budget (ours), against the costliest ordinary
// encoding of a photograph of that frame (the floor).
struct CraftedRow {
    std::string frame;
    qsizetype ordinaryBytes = 0;
    std::string ordinary; // the costliest encoding of the photograph
    std::string worst;
    qsizetype craftedBytes = 0;
    harness::Medians time;
};

// Everything measured, and the ratios of the closing lines.
struct Report {
    std::vector<Row> rows;
    std::vector<GrowthRow> growth;
    std::vector<CraftedRow> crafted;
    double decode = 0, load = 0, selection = 0, paint = 0, startup = 0, memory = 0;
    double craftedRatio = 0;
};

// The pattern must take exactly one double. Text beyond 63 characters is cut off.
std::string format(const char* pattern, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Fewer decimals as the value grows: 0.00045 s gives "0.450 ms", 0.0123 s gives "12.30 ms" and
// 0.25 s gives "250.0 ms".
std::string milliseconds(double seconds)
{
    const double ms = seconds * 1e3;
    return format(ms < 1 ? "%.3f ms" : ms < 100 ? "%.2f ms" : "%.1f ms", ms);
}

// Decimal megabytes: 4194304 bytes, which is 4 MiB, appear as "4.2 MB".
std::string megabytes(double bytes)
{
    return format("%.1f MB", bytes / 1e6);
}

std::string sizeText(QSize size)
{
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// The ratio comes from the unrounded medians, so it can differ slightly from what dividing the two
// printed times gives.
Row timeRow(std::string what, const harness::Medians& m, std::string floorName)
{
    return {std::move(what), milliseconds(m.ours), milliseconds(m.floor), m.ratio(),
            std::move(floorName)};
}

// ---- the comparisons ---------------------------------------------------------------------------

constexpr int kRepetitions = 15;         // for the comparisons of a few milliseconds
constexpr int kStartupRepetitions = 41;  // all the windows: the row other work disturbs most
constexpr int kSelectionRepetitions = 9; // a selection of four 12-megapixel photographs
constexpr int kPaintBatch = 20;          // one repaint is short: a batch is timed and divided

void measureDecode(Report& report, QSize size)
{
    const QByteArray baseline = photographs::make(size, 11);
    const QByteArray progressive = photographs::make(size, 11, photographs::Coding::Progressive);
    // A restart marker after every MCU: the most markers the pass over them before the decode
    // meets in a photograph.
    JpegWriter::Settings everyMcu;
    everyMcu.quality = 90;
    everyMcu.progressive = true;
    everyMcu.restartInterval = 1;
    const QByteArray restarts =
        photographs::make(size, 11, photographs::Components::Colour, everyMcu);
    for (const auto& [name, coded] :
         {std::pair{"baseline", &baseline}, std::pair{"progressive", &progressive},
          std::pair{"progressive, restarts", &restarts}}) {
        const QByteArray* bytes = coded; // lambdas may not capture a structured binding in C++20
        // The floor must decode the very same pixels, or it is not the same work.
        const Picture ours = jpeg::decode(*bytes);
        const plain::Pixels floor = plain::decode(bytes->constData(), std::size_t(bytes->size()));
        if (ours.size() != QSize(floor.width, floor.height) ||
            std::memcmp(ours.constBits(), floor.bytes.get(), std::size_t(floor.byteCount())) != 0)
            fail("jpeg::decode and the plain decode give different pixels");

        const auto m = harness::compare(
            kRepetitions, harness::timed([&] { jpeg::decode(*bytes); }),
            harness::timed([&] { plain::decode(bytes->constData(), std::size_t(bytes->size())); }));
        report.rows.push_back(timeRow("decode " + sizeText(size) + " " + name + " (" +
                                          format("%.2f MB", double(bytes->size()) / 1e6) + ")",
                                      m, "plain libjpeg-turbo"));
        report.decode = std::max(report.decode, m.ratio());
    }
}

// ---- crafted files -----------------------------------------------------------------------------

constexpr int kCraftedRepetitions = 3;

// The most `n` up to `most` for which `make(n)` stays within the decoder's budget; 0 when even
// 1 does not. Files grow with `n`, so it starts small.
template <typename Make> int mostWithinBudget(const Make& make, int most)
{
    int within = 0, past = 1;
    while (past <= most && jpeg::plan(make(past)).withinBudget()) {
        within = past;
        past *= 2;
    }
    if (past > most) {
        if (jpeg::plan(make(most)).withinBudget())
            return most;
        past = most;
    }
    while (past - within > 1) {
        const int middle = within + (past - within) / 2;
        (jpeg::plan(make(middle)).withinBudget() ? within : past) = middle;
    }
    return within;
}

double decodeSeconds(const QByteArray& bytes)
{
    const auto start = Clock::now();
    try {
        jpeg::decode(bytes);
    } catch (const std::exception&) {
        fail("a file within the budget did not decode");
    }
    return secondsSince(start);
}

// The AC coefficients of each component sent one bit a scan, from the `topBit`th down: libjpeg
// goes over the band of every block in each of them, and with noise for pixels every scan brings
// a bit of nearly every coefficient.
QList<JpegWriter::Scan> bitByBitScript(int components, int topBit)
{
    QList<JpegWriter::Scan> scans;
    JpegWriter::Scan dc;
    for (int c = 0; c < components; ++c)
        dc.components.append(c);
    dc.ss = dc.se = 0;
    scans.append(dc);
    for (int c = 0; c < components; ++c) {
        scans.append({{c}, 1, 63, 0, topBit});
        for (int bit = topBit; bit > 0; --bit)
            scans.append({{c}, 1, 63, bit, bit - 1});
    }
    return scans;
}

// Noise of `amplitude` around mid-grey in every sample, at quality 100 and 4:4:4: the densest
// data libjpeg's encoder makes of pixels, the costliest to decode by the byte.
QByteArray noise(QSize size, photographs::Components components, int amplitude,
                 JpegWriter::Settings settings)
{
    const int perPixel = components == photographs::Components::Gray   ? 1
                         : components == photographs::Components::Cmyk ? 4
                                                                       : 3;
    std::vector<unsigned char> samples(std::size_t(size.width()) * std::size_t(size.height()) *
                                       std::size_t(perPixel));
    std::uint32_t state = 0x9e3779b9u;
    for (unsigned char& sample : samples) {
        state ^= state << 13, state ^= state >> 17, state ^= state << 5;
        sample = static_cast<unsigned char>(128 - amplitude +
                                            int(state % std::uint32_t(2 * amplitude + 1)));
    }
    settings.quality = 100;
    settings.sampling = JpegWriter::Sampling::S444;
    settings.optimizeCoding = !settings.arithmetic;
    const JpegWriter::Input input = perPixel == 1   ? JpegWriter::Input::Gray
                                    : perPixel == 4 ? JpegWriter::Input::Cmyk
                                                    : JpegWriter::Input::Rgb;
    QString error;
    const QByteArray bytes = JpegWriter::encode(samples.data(), qsizetype(size.width()) * perPixel,
                                                size, input, settings, &error);
    if (bytes.isEmpty())
        fail("libjpeg cannot encode noise: " + error.toStdString());
    return bytes;
}

// For each frame, the crafted files that cost the most the budget allows, each of its kind; the
// slowest of them against the costliest ordinary encoding of a photograph of the same frame:
// quality 100, 4:4:4, sequential or progressive, Huffman or arithmetic coding.
void measureCrafted(Report& report)
{
    using jpegfixtures::EmptyRun;
    using photographs::Components;
    struct Frame {
        QSize size;
        Components components;
        const char* name;
        int count;
    };
    for (const Frame& frame :
         {Frame{QSize(2000, 2000), Components::Colour, "colour", 3},
          Frame{photographs::ofMegapixels(16), Components::Colour, "colour", 3},
          Frame{QSize(2048, 2048), Components::Cmyk, "CMYK", 4},
          Frame{QSize(8192, 8192), Components::Gray, "gray", 1}}) {
        const std::string frameName = sizeText(frame.size) + " " + frame.name;
        progress(("measuring crafted files of " + frameName).c_str());

        CraftedRow row{frameName, 0, {}, {}, 0, {}};
        QByteArray costliest;
        double costliestSeconds = 0;
        for (const auto& [name, progressive, arithmetic] :
             {std::tuple{"sequential", false, false}, std::tuple{"progressive", true, false},
              std::tuple{"arithmetic", false, true},
              std::tuple{"arithmetic progressive", true, true}}) {
            JpegWriter::Settings settings;
            settings.quality = 100;
            settings.sampling = JpegWriter::Sampling::S444;
            settings.progressive = progressive;
            settings.arithmetic = arithmetic;
            settings.optimizeCoding = !arithmetic;
            const QByteArray ordinary =
                photographs::make(frame.size, 41, frame.components, settings);
            const double seconds = std::min(decodeSeconds(ordinary), decodeSeconds(ordinary));
            if (seconds > costliestSeconds) {
                costliestSeconds = seconds;
                costliest = ordinary;
                row.ordinary = name;
            }
        }
        row.ordinaryBytes = costliest.size();

        struct Kind {
            const char* name;
            int most;
            std::function<QByteArray(int)> make;
        };
        const auto noiseOf = [&frame](int amplitude, bool arithmetic, bool bitByBit) {
            JpegWriter::Settings settings;
            settings.arithmetic = arithmetic;
            if (bitByBit)
                settings.scans = bitByBitScript(frame.count, 9);
            return noise(frame.size, frame.components, amplitude, settings);
        };
        const Kind kinds[] = {
            {"refinements over empty runs", 4096,
             [&](int n) { return jpegfixtures::scansOverEmptyRuns(frame.size, frame.count, n); }},
            {"first scans over empty runs", 4096,
             [&](int n) {
                 return jpegfixtures::scansOverEmptyRuns(frame.size, frame.count, n,
                                                         EmptyRun::FirstScan);
             }},
            {"the costliest, last scan repeated", 4096,
             [&](int n) { return jpegfixtures::withLastScanRepeated(costliest, n); }},
            {"noise, arithmetic", 127, [&](int n) { return noiseOf(n, true, false); }},
            {"noise, arithmetic, a bit a scan", 127, [&](int n) { return noiseOf(n, true, true); }},
            {"noise, a bit a scan", 127, [&](int n) { return noiseOf(n, false, true); }},
        };
        QByteArray worst;
        double worstSeconds = 0;
        for (const Kind& kind : kinds) {
            const int most = mostWithinBudget(kind.make, kind.most);
            if (most == 0)
                continue;
            const QByteArray crafted = kind.make(most);
            const double seconds = decodeSeconds(crafted);
            if (seconds > worstSeconds) {
                worstSeconds = seconds;
                worst = crafted;
                row.worst = std::string(kind.name) + " (" + std::to_string(most) + ")";
            }
        }
        row.craftedBytes = worst.size();
        row.time =
            harness::compare(kCraftedRepetitions, harness::timed([&] { jpeg::decode(worst); }),
                             harness::timed([&] { jpeg::decode(costliest); }));
        report.craftedRatio = std::max(report.craftedRatio, row.time.ratio());
        report.crafted.push_back(std::move(row));
    }
}

void measureLoad(Report& report, const QTemporaryDir& root, QSize size)
{
    writeFile(root.filePath("pictures/photo.jpg"), photographs::make(size, 12));
    // The catalog path below is relative, so it is looked up from here. The floor uses an absolute
    // path to the same file.
    QDir::setCurrent(root.path());
    const QString catalogPath = "pictures\\photo.jpg"; // as the catalog writes its paths
    // Converted before the clock starts, so the floor's time holds the read and the decode but no
    // path handling.
    const QByteArray nativePath = QFile::encodeName(root.filePath("pictures/photo.jpg"));
    PictureBox box;
    box.setPicture(pictureloader::read(catalogPath));
    // Checked once before timing, so that a load which yields no picture is not mistaken for a
    // fast one.
    if (box.picture().size() != size)
        fail("load gave the wrong picture");
    const auto m = harness::compare(
        kRepetitions, harness::timed([&] { box.setPicture(pictureloader::read(catalogPath)); }),
        harness::timed([&] {
            const FileBytes file = plainRead(nativePath.constData());
            plain::decode(file.bytes.get(), file.size);
        }));
    report.rows.push_back(
        timeRow("load " + sizeText(size) + " from a file", m, "read + plain libjpeg-turbo"));
    report.load = m.ratio();
}

// Needs to run while no other set of windows exists: the windows publish themselves in globals.
ExhibitionBlueprint measureStartup(Report& report)
{
    // The temporary set of windows is destroyed at the end of this statement, once describe has
    // copied what it needs. No other set is left when the timed repetitions create theirs.
    ExhibitionBlueprint blueprint = describe(*std::make_unique<ExhibitionWindows>());
    std::size_t widgets = 0;
    for (const WindowBlueprint& w : blueprint.windows)
        widgets += w.children.size();

    const auto m = harness::compare(
        kStartupRepetitions,
        [] {
            // The clock covers construction alone. Destroying the windows and handling the events
            // still posted come after it, and they are finished before the next repetition, so two
            // sets never overlap.
            const auto start = Clock::now();
            auto windows = std::make_unique<ExhibitionWindows>();
            const double seconds = secondsSince(start);
            windows.reset();
            QCoreApplication::processEvents();
            return seconds;
        },
        [&blueprint] {
            const auto start = Clock::now();
            auto windows = bareWindows(blueprint);
            // Keeps every decoded picture until the clock has been read, as the real windows keep
            // theirs. They are freed on return, outside the measured time.
            std::vector<plain::Pixels> pictures;
            for (const QString& path : blueprint.embeddedPictures) {
                const QByteArray bytes = readWithQt(path);
                pictures.push_back(plain::decode(bytes.constData(), std::size_t(bytes.size())));
            }
            const double seconds = secondsSince(start);
            windows.clear();
            QCoreApplication::processEvents();
            return seconds;
        });
    report.rows.push_back(timeRow("start-up: 7 windows, " + std::to_string(widgets) + " widgets, " +
                                      std::to_string(blueprint.embeddedPictures.size()) +
                                      " pictures",
                                  m, "bare QWidgets, fonts, icon + plain libjpeg-turbo"));
    // The blueprint is returned as well, because measureMemory needs its list of embedded pictures
    // later.
    report.startup = m.ratio();
    return blueprint;
}

// One BMW selection by its button, with the paint that follows. What it posts is handled
// outside the clock.
double selectAndPaint()
{
    // click() takes the way a visitor takes, through the button. repaint() paints before it
    // returns, whereas update() would only post a request and the paint would fall outside the
    // clock.
    const auto start = Clock::now();
    FormGER->Button1->click();
    FormGER->repaint();
    const double seconds = secondsSince(start);
    QCoreApplication::processEvents();
    return seconds;
}

// Captures `files` by reference, so the vector has to live as long as the returned Run is used.
// Both callers keep it in a local variable during the comparison.
harness::Run fourPlainDecodes(const std::vector<QByteArray>& files)
{
    return harness::timed([&files] {
        for (const QByteArray& bytes : files)
            plain::decode(bytes.constData(), std::size_t(bytes.size()));
    });
}

// Repaints a shown window kPaintBatch times; returns the seconds of one repaint.
harness::Run repaints(QWidget* window)
{
    return [window] {
        const auto start = Clock::now();
        for (int i = 0; i < kPaintBatch; ++i)
            window->repaint();
        // Dividing by the batch gives one repaint: 20 repaints in 30 ms count as 1.5 ms.
        return secondsSince(start) / kPaintBatch;
    };
}

// The brand selection and the paint of its rows on FormGER, which is shown.
void measureSelectionAndPaint(Report& report, const QTemporaryDir& root, PaintCounter& counter)
{
    const QSize size = photographs::ofMegapixels(12);
    const QString dir = root.filePath("selection");
    const std::vector<QByteArray> files = writeSelection(dir, size, 21);
    QDir::setCurrent(dir);
    selectBmwDirectly();
    checkRows(size);

    int paintsBefore = counter.paints;
    const auto selection =
        harness::compare(kSelectionRepetitions, selectAndPaint, fourPlainDecodes(files));
    if (counter.paints - paintsBefore < 4 * (kSelectionRepetitions + 1))
        fail("the repaint after a selection did not paint the rows");
    checkRows(size);
    report.rows.push_back(timeRow("brand selection: 4 x " + sizeText(size) + " + paint", selection,
                                  "4 plain libjpeg-turbo decodes"));
    report.selection = selection.ratio();

    QImage canvas(FormGER->size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    const auto boxes = rowPictures(FormGER);
    paintsBefore = counter.paints;
    const auto paint = harness::compare(kRepetitions, repaints(FormGER), [&canvas, &boxes] {
        const auto start = Clock::now();
        for (int i = 0; i < kPaintBatch; ++i) {
            QPainter painter(&canvas);
            for (PictureBox* box : boxes)
                painter.drawImage(box->destination().translated(box->pos()), box->picture());
        }
        return secondsSince(start) / kPaintBatch;
    });
    if (counter.paints - paintsBefore < 4 * (kRepetitions + 1) * kPaintBatch)
        fail("a repaint did not paint the rows");
    report.rows.push_back(timeRow("paint: window with 4 x " + sizeText(size) + " pictures", paint,
                                  "4 bare QPainter::drawImage calls"));
    report.paint = paint.ratio();

    // For context: most of a window's paint is its buttons and text, which Qt draws.
    const auto bareWindow = bareCopy(FormGER);
    bareWindow->show();
    settle(bareWindow.get());
    const auto context =
        harness::compare(kRepetitions, repaints(FormGER), repaints(bareWindow.get()));
    report.rows.push_back(timeRow("  the same, against a bare Qt window", context,
                                  "QLabels, QPushButtons, 4 widgets that only drawImage"));
}

// The brand selection at growing sizes: time here, peak memory in child processes.
void measureGrowth(Report& report, const QTemporaryDir& root)
{
    // Fewer repetitions as the photographs grow, since each one decodes four of them on both
    // sides: at 48 megapixels that is 192 megapixels for each side.
    for (const auto& [megapixels, repetitions] :
         {std::pair{1.0, 9}, std::pair{4.0, 7}, std::pair{16.0, 5}, std::pair{48.0, 3}}) {
        progress(
            ("measuring the growth: photographs of " + format("%.0f", megapixels) + " MP").c_str());
        const QSize size = photographs::ofMegapixels(megapixels);
        // Every size has its own folder, such as growth-1 or growth-48. The files stay there for
        // the child processes that measure the peaks further down.
        const QString dir = root.filePath("growth-" + QString::number(megapixels));
        const std::vector<QByteArray> files = writeSelection(dir, size, 31);
        QDir::setCurrent(dir);
        selectBmwDirectly();
        checkRows(size);
        // The two peaks are left at 0 here and filled in by the second loop.
        report.growth.push_back(
            {size, dir, harness::compare(repetitions, selectAndPaint, fourPlainDecodes(files))});
        checkRows(size);
    }
    // Lets go of the last and largest pictures before the children start. At four bytes a pixel,
    // four photographs of 48 megapixels take about 768 MB, which would compete with the children
    // for memory.
    for (PictureBox* box : rowPictures(FormGER))
        box->clear();
    QDir::setCurrent(root.path());

    progress("measuring peak memory in child processes");
    // Each figure comes from a fresh process, so memory that an earlier, smaller size left in the
    // heap cannot hide part of the growth.
    for (GrowthRow& g : report.growth) {
        const auto ours = childNumbers({"--child", "growth-ours", g.dir});
        const auto floor = childNumbers({"--child", "growth-floor", g.dir});
        if (ours.size() != 2 || floor.size() != 2)
            fail("a growth child reported nonsense");
        // A child prints its baseline first and its peak second. The difference is the growth.
        g.oursPeak = ours[1] - ours[0];
        g.floorPeak = floor[1] - floor[0];
    }
}

// Resident memory after start-up, each figure the median of three child processes: the program,
// and the start-up floor's work with the main window's bare copy on screen.
void measureMemory(Report& report, const ExhibitionBlueprint& startup, const QTemporaryDir& root)
{
    if (QGuiApplication::windowIcon().availableSizes() != QIcon(kApplicationIcon).availableSizes())
        fail("the application's icon is not the one the floor sets");
    const QString blueprintPath = root.filePath(QStringLiteral("startup.blueprint"));
    save(startup, blueprintPath);
    std::int64_t pictureBytes = 0;
    for (const QString& path : distinct(startup.embeddedPictures)) {
        const QByteArray bytes = readWithQt(path);
        int width = 0, height = 0;
        plain::dimensions(bytes.constData(), std::size_t(bytes.size()), &width, &height);
        pictureBytes += std::int64_t(width) * height * 4;
    }
    // VmRSS, RssAnon and RssFile of each child; the median of three of each kind.
    std::array<std::vector<double>, 3> ours, floor;
    for (int i = 0; i < 3; ++i) {
        const auto o = childNumbers({"--child", "memory-ours"});
        const auto f = childNumbers({"--child", "memory-floor", blueprintPath});
        if (o.size() != 3 || f.size() != 3)
            fail("a memory child reported nonsense");
        for (std::size_t k = 0; k < 3; ++k) {
            ours[k].push_back(double(o[k]));
            floor[k].push_back(double(f[k]));
        }
    }
    const auto row = [&](std::string what, std::size_t k, std::string floorName) {
        const double o = harness::median(ours[k]), f = harness::median(floor[k]);
        report.rows.push_back(
            {std::move(what), megabytes(o), megabytes(f), o / f, std::move(floorName)});
        return o / f;
    };
    report.memory =
        row("memory after start-up (VmRSS)", 0,
            "the start-up floor's windows, both icons, " +
                std::to_string(distinct(startup.embeddedPictures).size()) + " plain decodes kept");
    row("  of it anonymous (RssAnon)", 1,
        "the same; of it the decoded pictures " + megabytes(double(pictureBytes)));
    row("  of it file-backed (RssFile)", 2, "the same: code and data of the libraries, fonts");
}

void print(const Report& report, double seconds)
{
    std::printf("virdelon-bench on the %s platform: medians, ours and its floor interleaved\n\n",
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-48s %12s %12s %7s  %s\n", "comparison", "ours", "floor", "ratio", "floor is");
    for (const Row& r : report.rows)
        std::printf("%-48s %12s %12s %6.2fx  %s\n", r.what.c_str(), r.ours.c_str(), r.floor.c_str(),
                    r.ratio, r.floorName.c_str());

    std::printf("\ngrowth: the brand selection + paint (4 photographs) against 4 plain decodes;\n"
                "time per megapixel decoded; peak resident growth measured in child processes\n\n");
    std::printf("%-11s %7s %11s %11s %9s %9s %11s %11s %11s\n", "photograph", "MP", "ours", "floor",
                "ours/MP", "floor/MP", "ours peak", "floor peak", "4 x w*h*4");
    for (const GrowthRow& g : report.growth) {
        const double pixels = 4.0 * g.size.width() * g.size.height();
        std::printf("%-11s %7.2f %11s %11s %9s %9s %11s %11s %11s\n", sizeText(g.size).c_str(),
                    pixels / 4e6, milliseconds(g.time.ours).c_str(),
                    milliseconds(g.time.floor).c_str(),
                    milliseconds(g.time.ours / (pixels / 1e6)).c_str(),
                    milliseconds(g.time.floor / (pixels / 1e6)).c_str(),
                    megabytes(double(g.oursPeak)).c_str(), megabytes(double(g.floorPeak)).c_str(),
                    megabytes(pixels * 4).c_str());
    }

    std::printf(
        "\ncrafted files: for each frame the slowest crafted file the budget lets through,\n"
        "against the costliest ordinary encoding of a photograph of the frame (quality 100, "
        "4:4:4)\n\n");
    std::printf("%-16s %22s %9s %38s %9s %10s %10s %7s\n", "frame", "costliest ordinary",
                "its size", "worst crafted", "its size", "ours", "ordinary", "ratio");
    for (const CraftedRow& c : report.crafted)
        std::printf("%-16s %22s %9s %38s %9s %10s %10s %6.2fx\n", c.frame.c_str(),
                    c.ordinary.c_str(), megabytes(double(c.ordinaryBytes)).c_str(), c.worst.c_str(),
                    megabytes(double(c.craftedBytes)).c_str(), milliseconds(c.time.ours).c_str(),
                    milliseconds(c.time.floor).c_str(), c.time.ratio());

    std::printf("\nwhole run: %.0f s\n\n", seconds);
    std::printf("decode: %.2fx plain libjpeg-turbo\n", report.decode);
    std::printf("load: %.2fx read + plain libjpeg-turbo\n", report.load);
    std::printf("brand selection: %.2fx 4 plain libjpeg-turbo decodes\n", report.selection);
    std::printf("paint: %.2fx 4 bare QPainter::drawImage calls\n", report.paint);
    std::printf("start-up: %.2fx bare QWidgets, fonts, icon + plain libjpeg-turbo\n",
                report.startup);
    std::printf("memory: %.2fx the start-up floor's widgets, icons and decodes\n", report.memory);
    std::printf("crafted: %.2fx the costliest ordinary encoding of a photograph of the frame\n",
                report.craftedRatio);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return childMain(argc, argv);

    ExhibitionApplication application(argc, argv);
    const auto started = Clock::now();
    QTemporaryDir root;
    if (!root.isValid())
        fail("no temporary folder");
    Report report;

    progress("measuring decode");
    const QSize photoSize(2048, 1365);
    measureDecode(report, photoSize);
    measureCrafted(report);
    progress("measuring load");
    measureLoad(report, root, photoSize);
    progress("measuring start-up");
    const ExhibitionBlueprint startup = measureStartup(report);

    progress("measuring the brand selection and paint");
    auto exhibition = std::make_unique<ExhibitionWindows>();
    windowframe::showAsLeft(FormGER);
    settle(FormGER);
    PaintCounter counter;
    for (PictureBox* box : rowPictures(FormGER))
        box->installEventFilter(&counter);
    measureSelectionAndPaint(report, root, counter);
    measureGrowth(report, root);
    exhibition.reset();

    progress("measuring memory after start-up");
    measureMemory(report, startup, root);

    print(report, secondsSince(started));
    return 0;
}
