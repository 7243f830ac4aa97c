#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace qx40 {

// The four paragraphs of operating instructions, separated by empty lines.
QString helpText();

// The help window: one label holding the help text over the decorative background.
class HelpForm : public QWidget
{
    Q_OBJECT

public:
    explicit HelpForm(QWidget *parent = nullptr);

private:
    void Form_Load();

    QLabel *HelpText;
};

} // namespace qx40
