/// A list of attributes under a line in which the selected one is described and edited.
#pragma once

#include <functional>

#include "symbol/attributes/attribute_list.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vorna {

/// Every edit goes into the caller's rows at once.
class AttributeEditor : public QWidget {
public:
    struct Options {
        std::vector<AttributeList::Column> columns;  ///< "Visible:" comes with its column.
        bool inProjectMode = false;
        /// Called after an edit, before the rows are shown again.
        std::function<void()> edited = {};
    };

    AttributeEditor(std::vector<AttributeRow>& rows, Options options);
    ~AttributeEditor() override;

    /// Selects SpiceModel, whose value is from now on chosen among these.
    void OfferSpiceModels(const QStringList& choices);

    /// "List all possible Attributes"; shown in the project modes only.
    QCheckBox& ListAllBox() const { return *listAll_; }

private:
    void LayOut();
    void ShowSelectedRow();
    void StoreValue(const QString& text);
    void FinishEdit();

    Options options_;
    QLabel* description_;
    QLabel* name_;
    QLabel* equals_;
    QLineEdit* value_;
    QComboBox* spiceModels_;
    QCheckBox* visible_;
    AttributeList* list_;
    QCheckBox* listAll_;
};

/// A label with room for two lines about an attribute.
QLabel* MakeAttributeDescriptionLabel();

}  // namespace vorna
