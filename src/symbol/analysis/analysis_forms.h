/// The fields of each page of the simulation command editor, with their labels and syntax lines.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/dialogs/form.h"
#include "symbol/analysis/sim_command.h"

namespace vorna {

class AnalysisForms {
public:
    /// `changed` is called whenever a control changes, be it through the user or through loading.
    AnalysisForms(SimCommandFields& fields, std::function<void()> changed);

    static QString Title(AnalysisPage page);
    /// Adds the page's description and fields to the form.
    void Build(AnalysisPage page, Form form);

    /// Makes labels and enabling follow the fields.
    void Refresh() const;
    /// The syntax line that suits the current page and its fields.
    QString Syntax() const;
    /// Every syntax line that any page may show.
    static QStringList AllSyntaxLines();

    /// The control of one of the fields' texts; null for a command.
    QLineEdit* EditOf(const std::string* field) const;
    /// The tabs of the DC page's three sources.
    QTabWidget& SourceTabs() const { return *sourceTabs_; }

private:
    QLineEdit* AddText(Form form, const QString& label, std::string& value);
    QCheckBox* AddCheck(Form form, const QString& text, bool& value);
    void Watch(QComboBox* choice);

    void BuildTransient(Form form);
    void BuildFrequencySweep(Form form, FrequencySweepFields& sweep);
    void BuildDcSource(const QString& ordinal, DcSweepSource& source, FieldSet& fieldSet);
    void BuildDc(Form form);

    SimCommandFields& fields_;
    std::function<void()> changed_;
    std::vector<std::function<void()>> refreshers_;
    std::map<const std::string*, QLineEdit*> edits_;
    QTabWidget* sourceTabs_ = nullptr;
};

}  // namespace vorna
