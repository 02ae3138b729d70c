/// A one-line edit field that can show "ohm" as an omega, and edits it as one glyph.
#pragma once

#include <QTimer>
#include <QWidget>

#include "shell/controls/omega_line.h"

class QStyleOptionFrame;

namespace vorna {

/// The field does not scroll: it refuses a character that would not fit.
class COmegaEdit : public QWidget {
    Q_OBJECT

public:
    /// `useOmega` is the setting of the same name. The field is read-only until `SetEditable`.
    explicit COmegaEdit(bool useOmega, QWidget* parent = nullptr);

    void SetEditable(bool editable) { editable_ = editable; }

    const QString& Text() const { return line_.Text(); }

    /// Sets the text without a signal, and forgets what there was to undo.
    void SetText(const QString& text);

    /// Sets the text as the user would: it can be undone, and `OmegaEditChanged` follows.
    void SetTextAndNotify(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void OmegaEditChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Each tells whether the key was one of its own.
    bool Navigate(const QKeyEvent& event);
    bool Edit(const QKeyEvent& event);

    void Type(const QString& characters);
    void FinishEdit(const QString& textBefore);
    void RestartBlinking();

    QStyleOptionFrame FrameOption() const;
    QRect TextArea() const;
    int CaretPointForIndex(int index) const;
    int HitTestIndex(int x) const;

    OmegaLine line_;
    QString previousText_;
    bool editable_ = false;
    bool caretVisible_ = false;
    QTimer blinkTimer_;
};

}  // namespace vorna
