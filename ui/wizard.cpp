#include "ui/wizard.h"

#include "ui/controls.h"
#include "ui/twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace {

QGroupBox* Frame(QWidget* parent, const char* name, const char* caption, QRect place)
{
    auto* Box = new QGroupBox(QString::fromUtf8(caption), parent);
    Box->setObjectName(QLatin1String(name));
    Box->setGeometry(place);
    return Box;
}

template <size_t N>
QButtonGroup* OptionButtons(QGroupBox* frame, std::array<QRadioButton*, N>& buttons, const char* name,
                            const char* const (&captions)[N], QRect (*place)(int index))
{
    auto* Group = new QButtonGroup(frame);
    Group->setExclusive(true);
    for (size_t i = 0; i < N; ++i) {
        auto* Button = new QRadioButton(QString::fromUtf8(captions[i]), frame);
        // A control array: every element carries the array's name, told apart by its index.
        Button->setObjectName(QLatin1String(name));
        Button->setProperty("Index", static_cast<int>(i));
        Button->setGeometry(place(static_cast<int>(i)));
        Group->addButton(Button, static_cast<int>(i));
        buttons[i] = Button;
    }
    return Group;
}

// Places inside the frames, in twips relative to the frame.
QRect TableausPlace(int i) { return TwipsRect(i < 3 ? 360 : 1320, 360 + 360 * (i % 3), 855, 300); }
QRect RowPlace(int i) { return TwipsRect(240 + 660 * i, 330, 555, 300); }
QRect MethodPlace(int i) { return TwipsRect(240, 300 + 360 * i, 5775, 300); }

// Whether a control's caption fits the place the window gives it.
bool CaptionFits(QWidget* control)
{
    if (auto* Box = qobject_cast<QGroupBox*>(control))
        // The frame's title stands in its top border, inset a little from either side.
        return Box->fontMetrics().horizontalAdvance(Box->title()) + 12 <= Box->width();
    const QSize Wanted = control->sizeHint();
    return Wanted.width() <= control->width() && Wanted.height() <= control->height() + 2;
}

// The window's bold font at the largest size (in half points) at which every caption fits whole: the
// places are fixed, the platform's fonts are not.
void FitDialogFont(QWidget* window)
{
    QFont Font = window->font();
    for (;;) {
        bool AllFit = true;
        for (QWidget* Control : window->findChildren<QWidget*>()) {
            if (qobject_cast<QGroupBox*>(Control) || qobject_cast<QAbstractButton*>(Control) ||
                qobject_cast<QLabel*>(Control))
                AllFit = AllFit && CaptionFits(Control);
        }
        if (AllFit || Font.pointSizeF() <= 6) return;
        Font.setPointSizeF(Font.pointSizeF() - 0.5);
        window->setFont(Font);
    }
}

}  // namespace

WizardDialog::WizardDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WIZARD"));
    setWindowTitle(QStringLiteral("Kestrel Solitaire Game Wizard"));
    setFixedSize(Twips(6510), Twips(6165));

    QPalette Grey = LightGreyPalette(palette());
    // Disabled text must stay readable on the grey: a darker grey than the platform's.
    Grey.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x60, 0x60, 0x60));
    Grey.setColor(QPalette::Disabled, QPalette::Text, QColor(0x60, 0x60, 0x60));
    Grey.setColor(QPalette::Disabled, QPalette::Base, QColor(0xD8, 0xD8, 0xD8));
    setPalette(Grey);
    setAutoFillBackground(true);

    QFont DialogFont = font();
    DialogFont.setBold(true);
    setFont(DialogFont);

    static const char* const TableauCaptions[] = {"8", "9", "10", "11", "12", "13"};
    static const char* const NumberCaptions[] = {"1", "2", "3", "4", "5"};
    static const char* const FaceCaptions[] = {"0", "1", "2", "3", "4"};
    static const char* const MethodCaptions[] = {"Build down in same suit", "Build down in alternate colors",
                                                 "Build down in same color", "Build down in any suit but the same",
                                                 "Build down regardless of suit"};

    fraTableaus = Frame(this, "fraTableaus", "Number of Tableau Piles", TwipsRect(120, 120, 2415, 1575));
    grpNumTableaus = OptionButtons(fraTableaus, optNumTableaus, "optNumTableaus", TableauCaptions, TableausPlace);
    fraCards = Frame(this, "fraCards", "Number of Cards in Each Tableau Pile", TwipsRect(2760, 120, 3615, 735));
    grpNumCards = OptionButtons(fraCards, optNumCards, "optNumCards", NumberCaptions, RowPlace);
    fraFace = Frame(this, "fraFace", "Number of Face Down Cards", TwipsRect(2760, 960, 3615, 735));
    grpNumFace = OptionButtons(fraFace, optNumFace, "optNumFace", FaceCaptions, RowPlace);
    fraBuild = Frame(this, "fraBuild", "Method of Tableau Building", TwipsRect(120, 1800, 6255, 2175));
    grpTabMethods = OptionButtons(fraBuild, optTabMethods, "optTabMethods", MethodCaptions, MethodPlace);

    chkGroup = new QCheckBox(QStringLiteral("Groups of cards in the correct sequence can be moved as a unit"), this);
    chkGroup->setObjectName(QStringLiteral("chkGroup"));
    chkGroup->setGeometry(TwipsRect(120, 4080, 6135, 375));

    chkSave = new QCheckBox(QStringLiteral("Save these rules"), this);
    chkSave->setObjectName(QStringLiteral("chkSave"));
    chkSave->setGeometry(TwipsRect(120, 4680, 1935, 375));

    lblSave = new QLabel(QStringLiteral("Game Name:"), this);
    lblSave->setObjectName(QStringLiteral("lblSave"));
    lblSave->setGeometry(TwipsRect(360, 5160, 1215, 255));
    lblSave->setEnabled(false);

    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setGeometry(TwipsRect(1680, 5160, 2415, 375));
    txtName->setEnabled(false);
    QPalette White = txtName->palette();
    White.setColor(QPalette::Active, QPalette::Base, Qt::white);
    White.setColor(QPalette::Inactive, QPalette::Base, Qt::white);
    txtName->setPalette(White);
    lblSave->setBuddy(txtName);

    cmdHelp = PlaceButton(this, "cmdHelp", "&Help", TwipsRect(4920, 4680, 1215, 375));
    cmdCancel = PlaceButton(this, "cmdCancel", "&Cancel", TwipsRect(4920, 5160, 1215, 375));
    cmdOk = PlaceButton(this, "cmdOk", "&Ok", TwipsRect(4920, 5640, 1215, 375));
    // Enter means Cancel unless a button has the focus: a name typed and confirmed with Enter starts
    // nothing by surprise.
    cmdCancel->setDefault(true);

    FitDialogFont(this);
}

WizardDialog* OpenWizardDialog()
{
    for (QWidget* W : QApplication::topLevelWidgets())
        if (auto* D = dynamic_cast<WizardDialog*>(W); D && D->isVisible()) return D;
    return nullptr;
}
