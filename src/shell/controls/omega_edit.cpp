#include "shell/controls/omega_edit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace vorna {
namespace {

constexpr int kTextMargin = 2;
constexpr int kPreferredCharacters = 12;

}  // namespace

COmegaEdit::COmegaEdit(bool useOmega, QWidget* parent) : QWidget(parent), line_(useOmega) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&blinkTimer_, &QTimer::timeout, this, [this] {
        caretVisible_ = !caretVisible_;
        update();
    });
}

void COmegaEdit::SetText(const QString& text) {
    line_.SetText(text);
    previousText_ = text;
    update();
}

void COmegaEdit::SetTextAndNotify(const QString& text) {
    const QString before = Text();
    line_.SetText(text);
    FinishEdit(before);
}

QSize COmegaEdit::sizeHint() const {
    const QStyleOptionFrame option = FrameOption();
    const QSize text(fontMetrics().horizontalAdvance('0') * kPreferredCharacters + 2 * kTextMargin,
                     fontMetrics().height() + kTextMargin);
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, this);
}

void COmegaEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QStyleOptionFrame option = FrameOption();
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    const QRect area = TextArea();
    const auto drawText = [&](const QRect& clip, QPalette::ColorRole color) {
        painter.setClipRect(clip);
        painter.setPen(palette().color(color));
        painter.drawText(area, Qt::AlignVCenter | Qt::TextSingleLine,
                         line_.ShownUpTo(line_.Length()));
    };
    drawText(area, QPalette::Text);
    if (!hasFocus()) return;

    const int start = CaretPointForIndex(line_.SelectionStart());
    const QRect selection(start, area.top(), CaretPointForIndex(line_.SelectionEnd()) - start,
                          area.height());
    if (!selection.isEmpty()) {
        painter.fillRect(selection, palette().highlight());
        drawText(selection & area, QPalette::HighlightedText);
    }
    if (caretVisible_) {
        painter.setClipRect(area);
        painter.fillRect(CaretPointForIndex(line_.Caret()), area.top(), 1, area.height(),
                         palette().text());
    }
}

void COmegaEdit::focusInEvent(QFocusEvent* event) {
    // Coming back from another window is no reason to lose the caret's place.
    if (event->reason() != Qt::ActiveWindowFocusReason || line_.Caret() == 0) {
        line_.SelectAll(line_.Length());
    }
    RestartBlinking();
}

void COmegaEdit::focusOutEvent(QFocusEvent*) {
    blinkTimer_.stop();
    update();
}

void COmegaEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    line_.MoveCaret(HitTestIndex(event->pos().x()), event->modifiers().testFlag(Qt::ShiftModifier));
    RestartBlinking();
}

void COmegaEdit::mouseMoveEvent(QMouseEvent* event) {
    if (!event->buttons().testFlag(Qt::LeftButton)) return;
    line_.MoveCaret(HitTestIndex(event->pos().x()), /*extend=*/true);
    RestartBlinking();
}

void COmegaEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) line_.OrderSelection();
}

void COmegaEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    line_.SelectAll(HitTestIndex(event->pos().x()));
    RestartBlinking();
}

void COmegaEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        if (const QString selected = line_.SelectedText(); !selected.isEmpty()) {
            QApplication::clipboard()->setText(selected);
        }
    } else if ((editable_ && Edit(*event)) || Navigate(*event)) {
        RestartBlinking();
    } else {
        QWidget::keyPressEvent(event);
    }
}

bool COmegaEdit::Navigate(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Home:
        case Qt::Key_PageUp: line_.MoveCaret(0); return true;
        case Qt::Key_End:
        case Qt::Key_PageDown: line_.MoveCaret(line_.Length()); return true;
        case Qt::Key_Left: line_.MoveCaret(line_.GlyphBefore(line_.Caret())); return true;
        case Qt::Key_Right: line_.MoveCaret(line_.GlyphAfter(line_.Caret())); return true;
        case Qt::Key_Insert: line_.ToggleOverwrite(); return true;
        default: return false;
    }
}

bool COmegaEdit::Edit(const QKeyEvent& event) {
    const QString before = Text();
    const bool isCommand = event.modifiers().testAnyFlags(Qt::ControlModifier | Qt::AltModifier);
    if (event.matches(QKeySequence::Paste)) {
        Type(QApplication::clipboard()->text());
    } else if (event.matches(QKeySequence::Undo)) {
        line_.SetText(previousText_);
    } else if (event.key() == Qt::Key_Backspace) {
        line_.Backspace();
    } else if (event.key() == Qt::Key_Delete) {
        line_.Delete();
    } else if (!isCommand && !event.text().isEmpty() && event.text().front().isPrint()) {
        Type(event.text());
    } else {
        return false;
    }
    FinishEdit(before);
    return true;
}

void COmegaEdit::Type(const QString& characters) {
    for (const QChar character : characters) {
        if (!character.isPrint()) continue;
        OmegaLine typed = line_;
        typed.Type(character);
        const int width = fontMetrics().horizontalAdvance(typed.ShownUpTo(typed.Length()));
        if (width < TextArea().width()) line_ = typed;
    }
}

void COmegaEdit::FinishEdit(const QString& textBefore) {
    if (Text() != textBefore) previousText_ = textBefore;
    update();
    emit OmegaEditChanged();
}

void COmegaEdit::RestartBlinking() {
    caretVisible_ = true;
    const int period = QApplication::cursorFlashTime();
    if (period > 0) blinkTimer_.start(period / 2);
    update();
}

QStyleOptionFrame COmegaEdit::FrameOption() const {
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.state |= QStyle::State_Sunken;
    option.state.setFlag(QStyle::State_ReadOnly, !editable_);
    return option;
}

QRect COmegaEdit::TextArea() const {
    const QStyleOptionFrame option = FrameOption();
    return style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, this)
        .adjusted(kTextMargin, 1, -kTextMargin, -1);
}

int COmegaEdit::CaretPointForIndex(int index) const {
    return TextArea().left() + fontMetrics().horizontalAdvance(line_.ShownUpTo(index));
}

int COmegaEdit::HitTestIndex(int x) const {
    int index = 0;
    while (index < line_.Length()) {
        const int next = line_.GlyphAfter(index);
        if (2 * x < CaretPointForIndex(index) + CaretPointForIndex(next)) break;
        index = next;
    }
    return index;
}

}  // namespace vorna
