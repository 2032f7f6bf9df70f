#pragma once

#include <QString>

#include <string_view>

class QWidget;

// Shows a failure to the visitor in the modal failure box and acts on the answer.
namespace failurereport {

// The box text for a failure message given as raw bytes: the message made valid UTF-8 (bytes
// that are not are read in the local 8-bit encoding), ended with a full stop unless it is empty
// or already ends with one, then the two instructions. Line breaks are CR LF.
QString boxText(std::string_view message);

// The failure box's title: the running executable's file name without folder and extension.
QString applicationTitle();

// Shows the box, modal to the window active now. Returns only when the visitor chose OK; Cancel
// (or Escape, or closing the box) ends the process at once with exit code 0. A failure reported
// while a box is already up ends the process at once with exit code 0, showing nothing more.
void report(std::string_view message);

// Once the run has been told to end, failures are no longer shown.
void markRunEnding();
bool runEnding();

// The button captions, in the order the box shows them.
inline constexpr const char* okCaption = "&OK";
inline constexpr const char* cancelCaption = "Cancel";

} // namespace failurereport
