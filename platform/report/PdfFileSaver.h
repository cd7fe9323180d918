#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace norva::platform::report {

class Report;

// Saving a report as a PDF file the user names: the report's title is the proposed name, ".pdf"
// is added to a name without it before anything is asked, an existing file of that final name is
// replaced only after the user says so, and the file is written whole or not at all. A failure
// is told in a message box that says why; the file that was there stays as it was.
class PdfFileSaver {
public:
    enum class Result { Saved, Cancelled, Empty, Failed };
    // Chooses where the PDF goes, given the proposed file name; empty when the user gives up.
    using Chooser = std::function<QString(QWidget* parent, const QString& suggested)>;

    // `caption` titles the save dialog; `saved` receives the path written.
    static Result save(Report& report, QWidget* parent, const QString& caption,
                       QString* saved = nullptr);

    // Replaces the save dialog (tests); an empty function brings the dialog back.
    static void setChooser(Chooser chooser);
};

} // namespace norva::platform::report
