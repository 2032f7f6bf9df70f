/*
 * Applies one catalog entry to a category window. The entry's fill order picks a table of eight
 * steps, and each step fills or clears the picture or the text of one row. Once the loop has run
 * to its end, the intro picture and title are hidden and the models spoken.
 */
#include "exhibits/brandselection.h"

#include "catalog/catalog.h"
#include "controls/spokennotice.h"
#include "controls/textlabel.h"
#include "pictures/picturebox.h"
#include "pictures/pictureloader.h"

#include <QStringList>

namespace {

QString utf8ToQString(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// A screen reader names a photograph by its exhibit; a failed load keeps the picture and so its
// name.
void pictureStep(const ExhibitRow& row, const std::optional<catalog::Exhibit>& exhibit)
{
    if (exhibit) {
        row.picture->setPicture(pictureloader::read(utf8ToQString(exhibit->photograph)));
        row.picture->setAccessibleName(QStringLiteral("Автомобиль ") +
                                       utf8ToQString(catalog::model(*exhibit)));
    } else {
        row.picture->clear();
        row.picture->setAccessibleName(QString());
    }
}

void textStep(const ExhibitRow& row, const std::optional<catalog::Exhibit>& exhibit)
{
    // An empty optional blanks all three lines, so no text of the brand shown before stays in the
    // row.
    if (exhibit) {
        row.lines[0]->setText(utf8ToQString(exhibit->modelLine));
        row.lines[1]->setText(utf8ToQString(exhibit->yearLine));
        row.lines[2]->setText(utf8ToQString(exhibit->bodyTypeLine));
    } else {
        for (TextLabel* line : row.lines)
            line->setText(QString());
    }
}

enum class Step { Picture, Text };
struct RowStep {
    Step step;
    int row; // 0-based
};

// Rows count from 0, so {Picture, 2} is P3: this order loads the third picture before the second
// row's text.
constexpr RowStep kFillOrderA[] = {{Step::Picture, 0}, {Step::Text, 0},    {Step::Picture, 2},
                                   {Step::Text, 1},    {Step::Picture, 1}, {Step::Text, 2},
                                   {Step::Picture, 3}, {Step::Text, 3}};
constexpr RowStep kFillOrderB[] = {{Step::Picture, 0}, {Step::Text, 0},    {Step::Picture, 1},
                                   {Step::Text, 1},    {Step::Picture, 2}, {Step::Text, 2},
                                   {Step::Picture, 3}, {Step::Text, 3}};

// What the rows show once the entry has filled them, as a screen reader says it: the models,
// top row first.
QString shownModels(const catalog::Entry& entry)
{
    QStringList models;
    // Cleared rows are skipped: with only rows 1 and 3 filled, two models are joined by one
    // separator.
    for (const auto& exhibit : entry.rows)
        if (exhibit)
            models << utf8ToQString(catalog::model(*exhibit));
    return models.join(QStringLiteral("; "));
}

} // namespace

void selectBrand(const CategoryView& view, const catalog::Entry& entry)
{
    // Both tables have eight elements and so one array type, which the reference keeps. Tables of
    // different lengths would decay to pointers here, and the loop could not run over them.
    const auto& steps = entry.fillOrder == catalog::FillOrder::A ? kFillOrderA : kFillOrderB;
    for (const RowStep& s : steps) {
        const ExhibitRow& row = view.rows[std::size_t(s.row)];
        const auto& exhibit = entry.rows[std::size_t(s.row)];
        if (s.step == Step::Picture)
            pictureStep(row, exhibit);
        else
            textStep(row, exhibit);
    }
    view.introPicture->hide();
    view.categoryTitle->hide();
    // A hidden title still belongs to its window, so window() finds it as before.
    SpokenNotice::say(view.categoryTitle->window(), shownModels(entry));
}
