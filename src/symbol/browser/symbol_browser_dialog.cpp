/*
 * Keeps a directory list, a name field, a preview and a description in step with one another. A
 * new top directory rebuilds the listing, shows its top level and searches again for the typed
 * text. Picking a row and finding a typed name both end in SetName, which looks the symbol up for
 * the preview and the description. Code that changes the list blocks its signals, so that
 * OnRowSelected answers only the user. After OK the place is kept in shared memory for the next
 * run.
 */
#include "symbol/browser/symbol_browser_dialog.h"

#include <QListWidget>

#include "base/path.h"
#include "platform/artwork.h"
#include "platform/dialogs/form.h"
#include "platform/qt_text.h"
#include "schematic/drawing/model_services.h"
#include "schematic/model/attributes/attribute_access.h"
#include "schematic/model/library/file_search.h"
#include "schematic/model/library/symbol_loader.h"
#include "shell/app_context.h"
#include "shell/controls/hover_button.h"
#include "symbol/browser/symbol_listing.h"
#include "symbol/browser/symbol_preview.h"
#include "symbol/dialogs/button_rows.h"

namespace vorna {
namespace {

constexpr QSize kInitialSize(620, 600);
constexpr int kIconSize = 16;
constexpr int kColumnWidth = 108;
constexpr int kRowPadding = 4;

struct BrowserPlace {
    fs::path topDirectory;
    std::string subdirectory;
    std::string name;  ///< The selected symbol's entry; empty when no symbol is selected.
    QString typedText;
};

struct BrowserMemory {
    explicit BrowserMemory(AppContext&) {}

    BrowserPlace lastAccepted;
};

class SymbolBrowserDialog : public FormDialog {
public:
    SymbolBrowserDialog(std::vector<fs::path> topDirectories, const BrowserPlace& start,
                        const ModelContext& model)
        : FormDialog("Select Component Symbol"),
          model_(model),
          topDirectories_(std::move(topDirectories)),
          preview_(new SymbolPreview(model)) {
        // GoTo fills the combo box and the name field before Connect, so none of this sets off a
        // handler; GoTo calls ChangeTopDirectory itself instead.
        LayOut();
        GoTo(start);
        Connect();
        typed_->setFocus();
        typed_->selectAll();
    }

    // The base class deletes the child widgets after this class's members are gone. A selection
    // signal from the dying list would otherwise reach OnRowSelected, which reads rows_.
    ~SymbolBrowserDialog() override { list_->disconnect(this); }

    BrowserPlace Place() const { return {TopDirectory(), subdirectory_, name_, typed_->text()}; }

    /// On a directory's row, OK enters the directory.
    void accept() override {
        const std::string row = SelectedRow();
        // Tested first because DirectoryName would take this row for a directory called `..`.
        if (row == kParentDirectoryRow) return GoUp();
        if (const auto directory = DirectoryName(row)) {
            // In `a\` the row `[b]` leads to `a\b\`; the closing backslash is needed because Rows
            // compares with what SubdirectoryOf yields, which keeps it.
            return EnterDirectory(subdirectory_ + std::string(*directory) + '\\');
        }
        FormDialog::accept();
    }

private:
    void LayOut() {
        top_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        description_->setTextFormat(Qt::PlainText);
        description_->setWordWrap(true);
        description_->setAlignment(Qt::AlignTop);
        // Ignored makes the layout disregard the text's own size, so a long description does not
        // stretch the dialog.
        description_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        up_->LoadBitmaps(Icon("folder-up"));
        up_->SetToolTipText("Up One Level");
        directory_->setTextFormat(Qt::PlainText);
        directory_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        list_->setWrapping(true);
        list_->setResizeMode(QListView::Adjust);
        list_->setIconSize({kIconSize, kIconSize});

        auto* directoryLine = new QHBoxLayout;
        directoryLine->addWidget(up_);
        directoryLine->addWidget(directory_, 1);

        Form form = Body();
        form.Add("Top Directory:", top_);
        auto* grid = new QGridLayout(form.Add({}, new QWidget));
        grid->setContentsMargins({});
        grid->setSpacing(8);
        grid->addWidget(preview_, 0, 0, 2, 1);
        grid->addWidget(description_, 0, 1);
        grid->addWidget(typed_, 1, 1);
        grid->addLayout(directoryLine, 2, 0, 1, 2);
        grid->addWidget(list_, 3, 0, 1, 2);
        for (const int column : {0, 1}) grid->setColumnStretch(column, 1);
        for (const int row : {0, 3}) grid->setRowStretch(row, 1);
        SpreadOkAndCancel(*this);

        setSizeGripEnabled(true);
        setMinimumSize(kInitialSize * 0.75);
        resize(kInitialSize);
    }

    void Connect() {
        connect(top_, &QComboBox::currentIndexChanged, this, [this] { ChangeTopDirectory(); });
        // textEdited is sent for the user's typing but not for setText, so the code can fill the
        // field without starting a search.
        connect(typed_, &QLineEdit::textEdited, this, [this] { SearchTypedText(); });
        connect(up_, &QToolButton::clicked, this, [this] { GoUp(); });
        connect(list_, &QListWidget::itemSelectionChanged, this, [this] { OnRowSelected(); });
        // accept is virtual, so a double click on a directory enters it and one on a symbol closes
        // the dialog.
        connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    }

    void GoTo(const BrowserPlace& place) {
        for (const fs::path& directory : topDirectories_) top_->addItem(PathToQString(directory));
        const int remembered = top_->findText(PathToQString(place.topDirectory));
        // When the remembered directory is not on offer, the last one, the library, is taken.
        top_->setCurrentIndex(remembered >= 0 ? remembered : top_->count() - 1);
        typed_->setText(place.typedText);
        ChangeTopDirectory();
        // The remembered symbol overrides whatever the search for the typed text selected. Failing
        // that, the subdirectory is reopened, but only if it has more than one row, as the row
        // that leads up is there even when nothing else is.
        if (listing_.Contains(place.name)) {
            SelectSymbol(place.name);
        } else if (const std::string& subdirectory = place.subdirectory;
                   !subdirectory.empty() && listing_.Rows(subdirectory).size() > 1) {
            ShowDirectory(subdirectory);
        }
    }

    // The combo box is filled in the order of topDirectories_, so its index serves for both. There
    // is at least one directory, as SymbolTopDirectories ends by adding the library.
    const fs::path& TopDirectory() const { return topDirectories_[top_->currentIndex()]; }

    std::string SelectedRow() const {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        // Row numbers of list_ and rows_ agree because ShowDirectory fills both together. The
        // item's text would not do, as DisplayText may have altered it.
        return selected.isEmpty() ? std::string() : rows_[list_->row(selected.front())];
    }

    void ChangeTopDirectory() {
        const bool isLibrary = top_->currentIndex() == top_->count() - 1;
        listing_ = isLibrary ? SymbolListing(model_.symbols.ListSymbolBrowserEntries())
                             : SymbolListing::Flat(TopDirectory());
        // The rows must be replaced before the search, since SelectSymbol refills the list only
        // when the subdirectory differs.
        ShowDirectory({});
        SearchTypedText();
    }

    void GoUp() {
        // `a\b\` loses its last backslash and becomes `a\b`, whose subdirectory is `a\`; `a\`
        // leads to the empty top level. subdirectory_ must not be empty here, or the size would
        // wrap; at the top the button is disabled and no row leads up.
        const std::string_view path(subdirectory_.data(), subdirectory_.size() - 1);
        EnterDirectory(std::string(SubdirectoryOf(path)));
    }

    /// The name of a symbol elsewhere goes, so that it is not taken for one of this directory.
    void EnterDirectory(std::string subdirectory) {
        typed_->clear();
        ShowDirectory(std::move(subdirectory));
    }

    void ShowDirectory(std::string subdirectory) {
        const QSignalBlocker quiet(list_);
        subdirectory_ = std::move(subdirectory);
        rows_ = listing_.Rows(subdirectory_);
        list_->clear();
        for (const std::string& row : rows_) AddRow(row);
        const bool atTop = subdirectory_.empty();
        directory_->setText(
            PathToQString(atTop ? TopDirectory() : JoinPath(TopDirectory(), subdirectory_)));
        up_->setEnabled(!atTop);
        SetName({});
    }

    void AddRow(const std::string& row) {
        auto* item = new QListWidgetItem(DisplayText(row), list_);
        if (DirectoryName(row)) item->setIcon(Icon("folder"));
        // Short names share one width so that they line up in columns: a 50-pixel text needs 50 +
        // 32 = 82 and gets 108, while a 100-pixel text gets 132.
        const int width = fontMetrics().horizontalAdvance(item->text()) + 2 * kIconSize;
        item->setSizeHint({std::max(width, kColumnWidth), fontMetrics().height() + kRowPadding});
    }

    void SearchTypedText() {
        const auto match = listing_.Find(typed_->text().toStdString());
        if (!match) return;
        if (match->partNumber) typed_->setText(ToQString(*match->partNumber));
        SelectSymbol(match->entry);
    }

    /// Leaves the typed text alone.
    void SelectSymbol(const std::string& entry) {
        const std::string subdirectory(SubdirectoryOf(entry));
        if (subdirectory != subdirectory_) ShowDirectory(subdirectory);
        // OnRowSelected would replace a half-typed name with the whole one, so it is kept out and
        // SetName is called directly.
        const QSignalBlocker quiet(list_);
        const auto row = std::ranges::find(rows_, BareName(entry));
        list_->setCurrentRow(static_cast<int>(row - rows_.begin()));
        SetName(entry);
    }

    void OnRowSelected() {
        const std::string row = SelectedRow();
        const std::optional<std::string_view> directory = DirectoryName(row);
        // Comes before the hint below, because SetName rewrites the description.
        SetName(row.empty() || directory ? std::string() : subdirectory_ + row);
        if (directory) {
            description_->setText("Double click to change directory to " +
                                  (row == kParentDirectoryRow
                                       ? "go up one level."
                                       : '"' + DisplayText(*directory) + '"'));
        } else if (!row.empty()) {
            typed_->setText(DisplayText(row));
        }
    }

    void SetName(std::string name) {
        name_ = std::move(name);
        const SymbolDef* symbol =
            name_.empty() ? nullptr
                          : FindSymbol(JoinPath(TopDirectory(), name_).string(), {}, model_);
        preview_->SetSymbol(symbol);
        description_->setText(
            symbol ? ToQString(SymbolAttributeText(*symbol, AttributeId::Description)) : "");
    }

    ModelContext model_;
    std::vector<fs::path> topDirectories_;
    SymbolListing listing_;
    std::string subdirectory_;
    std::vector<std::string> rows_;
    std::string name_;

    QComboBox* top_ = new QComboBox;
    SymbolPreview* preview_;
    QLabel* description_ = new QLabel;
    QLineEdit* typed_ = new QLineEdit;
    CHoverButton* up_ = new CHoverButton;
    QLabel* directory_ = new QLabel;
    QListWidget* list_ = new QListWidget;
};

}  // namespace

std::optional<fs::path> RunSymbolBrowserDialog(const fs::path& extraDirectory, AppContext& app) {
    const ModelContext& model = app.Shared<ModelServices>().Context();
    BrowserPlace& place = app.Shared<BrowserMemory>().lastAccepted;
    model.symbols.ForgetDirectoryListing();  // Symbols may have been added since it was made.
    SymbolBrowserDialog dialog(SymbolTopDirectories(extraDirectory, model), place, model);
    if (!dialog.Run()) return std::nullopt;
    // Stored even when no symbol is selected, so that the directory and the typed text return next
    // time.
    place = dialog.Place();
    if (place.name.empty()) return std::nullopt;
    return JoinPath(place.topDirectory, place.name);
}

}  // namespace vorna
