/*
 * Shows logged batches in one grid and the components of the selected batch in another. It filters
 * by day range, recipe, colour and station, and acts on the selected batch: mix again, add a note,
 * print the record or a can label, and open consumption. QueryChargen drives the rest: each
 * scroll, reset or close reruns showComponents, which reopens QueryKomponenten for that batch
 * number, fills the details label and enables the batch buttons. Filtering is a row predicate on
 * QueryChargen that reads the members m_filter and m_colours. Construction raises AppError when
 * the database has no batch log.
 */
#include "gui/log/tfmischprotokoll.h"

#include "core/database/changelistener.h"
#include "core/database/database.h"
#include "core/dataset/dataset.h"
#include "core/report/batchrecord.h"
#include "core/report/canlabel.h"
#include "core/schema/tables.h"
#include "core/settings/appstate.h"
#include "core/text/apperror.h"
#include "core/text/numbertext.h"
#include "core/views/windowqueries.h"
#include "gui/controls/changefollower.h"
#include "gui/controls/datagrid.h"
#include "gui/controls/navigatorbar.h"
#include "gui/log/dayrange.h"
#include "gui/log/tfverbrauch.h"
#include "gui/printing/reportprinter.h"
#include "gui/printing/tfbeforeprint.h"
#include "gui/services/dialogs.h"
#include "gui/services/formstorage.h"
#include "gui/services/guard.h"
#include "render/reportpainter.h"

#include "ui_tfmischprotokoll.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

namespace B = Tables::Batches;
namespace C = Tables::BatchComponents;

void TFMischprotokoll::requireLog()
{
    if (!BatchLog::available(Database::ensureOpen()))
        throw AppError(tr("Diese Datenbank hat noch kein Mischprotokoll, und sie ist schreibgeschützt, so "
                          "dass es nicht angelegt werden konnte. Chargen lassen sich erst protokollieren, "
                          "wenn die Datenbank beschreibbar ist und das Programm neu gestartet wurde."));
}

TFMischprotokoll::TFMischprotokoll(AppState &state, QWidget *parent)
    : ChildWindow(state.store(), parent), ui(std::make_unique<Ui::TFMischprotokoll>()), m_state(state)
{
    // Runs before the data sets are made or opened, so a missing log leaves the constructor by
    // exception.
    requireLog();

    QueryChargen = new DataSet(this);
    QueryChargen->setObjectName(QStringLiteral("QueryChargen"));
    WindowQueries::setUpBatches(*QueryChargen);
    QueryKomponenten = new DataSet(this);
    QueryKomponenten->setObjectName(QStringLiteral("QueryKomponenten"));
    WindowQueries::setUpBatchComponents(*QueryKomponenten);
    // Fields are declared before the grids are bound and the captions set, so translateTexts finds
    // each one.
    declareFields();

    ui->setupUi(this);
    wwDBNavigator1 = ui->wwDBNavigator1;
    GridChargen = ui->GridChargen;
    GridKomponenten = ui->GridKomponenten;
    EditVon = ui->EditVon;
    EditBis = ui->EditBis;
    EditRezeptur = ui->EditRezeptur;
    EditFarbe = ui->EditFarbe;
    EditStation = ui->EditStation;
    ButtonFiltern = ui->ButtonFiltern;
    ButtonAlle = ui->ButtonAlle;
    ButtonErneutMischen = ui->ButtonErneutMischen;
    ButtonNotiz = ui->ButtonNotiz;
    ComboFormat = ui->ComboFormat;
    ButtonDrucken = ui->ButtonDrucken;
    ButtonEtikett = ui->ButtonEtikett;
    ButtonVerbrauch = ui->ButtonVerbrauch;
    LabelDetails = ui->LabelDetails;

    wwDBNavigator1->setDataSet(QueryChargen);
    using Nav = NavigatorBar::Button;
    wwDBNavigator1->addButtons({Nav::First, Nav::PriorPage, Nav::Prior, Nav::Next, Nav::NextPage, Nav::Last,
                                Nav::Refresh, Nav::LocateDialog});
    GridChargen->setDataSet(QueryChargen);
    GridKomponenten->setDataSet(QueryKomponenten);
    // Both grids only display; a note goes through BatchLog::addNote, not through the grid.
    GridChargen->setReadOnly(true);
    GridKomponenten->setReadOnly(true);

    for (QLineEdit *date : {EditVon, EditBis})
        date->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    // Enter in a filter box filters.
    for (QLineEdit *box : {EditVon, EditBis, EditRezeptur, EditFarbe, EditStation})
        connect(box, &QLineEdit::returnPressed, this,
                [this] { Guard::run([this] { ButtonFilternClick(); }, this); });
    // Each button's slot runs inside Guard::run, as Enter in the filter boxes does, so an AppError
    // from readDayRange or BatchLog ends only that action.
    const auto button = [this](QPushButton *b, void (TFMischprotokoll::*slot)()) {
        connect(b, &QPushButton::clicked, this,
                [this, slot] { Guard::run([this, slot] { (this->*slot)(); }, this); });
    };
    button(ButtonFiltern, &TFMischprotokoll::ButtonFilternClick);
    button(ButtonAlle, &TFMischprotokoll::ButtonAlleClick);
    button(ButtonErneutMischen, &TFMischprotokoll::ButtonErneutMischenClick);
    button(ButtonNotiz, &TFMischprotokoll::ButtonNotizClick);
    button(ButtonDrucken, &TFMischprotokoll::ButtonDruckenClick);
    button(ButtonEtikett, &TFMischprotokoll::ButtonEtikettClick);
    button(ButtonVerbrauch, &TFMischprotokoll::ButtonVerbrauchClick);
    // Any change of current row, a reload or a close re-derives the component grid, the details
    // and the enabled buttons.
    for (auto signal : {&DataSet::afterScroll, &DataSet::dataReset, &DataSet::afterClose})
        connect(QueryChargen, signal, this, [this] { Guard::run([this] { showComponents(); }, this); });

    // QueryChargen is not open yet, so the showComponents this triggers only clears the details
    // and disables the batch buttons.
    translateTexts();
    setBody(ui->navigatorRow, ui->Body);
    // Designed size 760×520.
    resizeToDesign(QSize(760, 520));
    setProperty(FormStorage::ClassNameProperty, QStringLiteral("TFMischprotokoll"));
    formStorage().addLayoutTarget(QueryChargen);
    formStorage().addLayoutTarget(QueryKomponenten);

    // The colours for the filter are read again before the rows are, when a batch is logged.
    if (ChangeListener *changes = m_state.changeListener())
        connect(changes, &ChangeListener::tableChanged, this, [this](const QString &table) {
            // m_colours is kept filled only while the applied filter has a colour, matching
            // ButtonFilternClick.
            if (table.compare(Tables::batches().name, Qt::CaseInsensitive) == 0 &&
                !m_filter.colour.trimmed().isEmpty())
                m_colours = BatchLog::coloursByBatch(m_state.database());
        });
    QueryChargen->open(m_state.database());
    // Called explicitly so the first row's components show whatever signals open emits.
    showComponents();
    // Created after the data set is open and after the colour reload above is connected.
    new ChangeFollower(*QueryChargen, Tables::batches().name, B::number(), m_state.changeListener());
}

TFMischprotokoll::~TFMischprotokoll() = default;

void TFMischprotokoll::declareFields()
{
    // Returns the field so a caller can change more, as the hidden columns below do. An empty
    // format leaves the field's own.
    const auto declare = [](DataSet &rows, const QString &name, int width, const QString &format = {}) {
        DataField &f = rows.declareField(name);
        f.setDisplayWidth(width);
        if (!format.isEmpty())
            f.setDisplayFormat(format);
        return &f;
    };
    declare(*QueryChargen, B::number(), 6);
    declare(*QueryChargen, B::time(), 18);
    declare(*QueryChargen, B::recipe(), 22);
    declare(*QueryChargen, B::kind(), 5);
    declare(*QueryChargen, B::total(), 10, QStringLiteral("0.000"));
    declare(*QueryChargen, B::cost(), 8, QStringLiteral("0.00"));
    declare(*QueryChargen, B::currency(), 5);
    declare(*QueryChargen, B::station(), 12);
    declare(*QueryChargen, B::note(), 24);
    // Declared with a width but kept out of the grid.
    for (const QString &hidden : {B::inkSystem(), B::description(), B::shareTotal(), B::startTotal()})
        declare(*QueryChargen, hidden, 8)->setVisible(false);

    declare(*QueryKomponenten, C::position(), 4);
    declare(*QueryKomponenten, C::colour(), 10);
    declare(*QueryKomponenten, C::share(), 8);
    declare(*QueryKomponenten, C::target(), 10, QStringLiteral("0.000"));
    declare(*QueryKomponenten, C::poured(), 10, QStringLiteral("0.000"));
    declare(*QueryKomponenten, C::source(), 10);
    declare(*QueryKomponenten, C::cost(), 8, QStringLiteral("0.00"));
    declare(*QueryKomponenten, C::currency(), 5);
}

void TFMischprotokoll::translateTexts()
{
    setWindowTitle(tr("Mischprotokoll"));
    const std::pair<QString, QString> batches[] = {
        {B::number(), tr("Charge")},    {B::time(), tr("Zeitpunkt")},     {B::recipe(), tr("Rezeptur")},
        {B::kind(), tr("Art")},         {B::total(), tr("Menge (g)")},    {B::cost(), tr("Kosten")},
        {B::currency(), tr("Währung")}, {B::station(), tr("Mischplatz")}, {B::note(), tr("Notiz")}};
    // A caption is set only when it differs, so a retranslate to the same language changes
    // nothing.
    for (const auto &[name, caption] : batches)
        if (DataField *f = QueryChargen->findField(name); f && f->displayLabel() != caption)
            f->setDisplayLabel(caption);
    const std::pair<QString, QString> components[] = {
        {C::position(), tr("Nr.")},    {C::colour(), tr("Farbe")},    {C::share(), tr("Anteil")},
        {C::target(), tr("Soll (g)")}, {C::poured(), tr("Ist (g)")},  {C::source(), tr("Quelle")},
        {C::cost(), tr("Kosten")},     {C::currency(), tr("Währung")}};
    for (const auto &[name, caption] : components)
        if (DataField *f = QueryKomponenten->findField(name); f && f->displayLabel() != caption)
            f->setDisplayLabel(caption);
    // The combo is refilled in the same order each time, so the old index still names the same
    // format. On the first call the empty combo reports -1, and qMax turns that into 0.
    const int format = ComboFormat->currentIndex();
    ComboFormat->clear();
    for (BatchRecord::Format f : {BatchRecord::Format::A4, BatchRecord::Format::Label})
        ComboFormat->addItem(BatchRecord::formatText(f), int(f));
    ComboFormat->setCurrentIndex(qMax(0, format));
    ComboFormat->setAccessibleName(tr("Papierformat"));
    // Rebuilds the details lines in the new language.
    showComponents();
}

std::optional<BatchLog::Batch> TFMischprotokoll::currentBatch() const
{
    // No batch when the query is closed or empty, and callers take nullopt as nothing to do. A
    // nullopt from BatchLog::read is passed on as well.
    if (!QueryChargen->isActive() || QueryChargen->isEmpty())
        return std::nullopt;
    const qint64 number = QueryChargen->fieldByName(B::number()).value().toLongLong();
    return BatchLog::read(m_state.database(), number);
}

void TFMischprotokoll::showComponents()
{
    const bool any = QueryChargen->isActive() && !QueryChargen->isEmpty();
    // Only the actions on one batch depend on a current row. ButtonVerbrauch stays enabled, since
    // it uses the day range alone.
    for (QPushButton *b : {ButtonErneutMischen, ButtonNotiz, ButtonDrucken, ButtonEtikett})
        b->setEnabled(any);
    // Closed first, so no current batch leaves the component grid empty rather than showing the
    // previous batch.
    if (QueryKomponenten->isActive())
        QueryKomponenten->close();
    if (!any) {
        LabelDetails->clear();
        return;
    }
    const qint64 number = QueryChargen->fieldByName(B::number()).value().toLongLong();
    // :charge is bound to the current batch number before each open.
    QueryKomponenten->bindValue(QStringLiteral(":charge"), number);
    QueryKomponenten->open(m_state.database());
    // What the grids do not show: how the batch began and was corrected.
    QStringList details;
    const std::optional<BatchLog::Batch> batch = BatchLog::read(m_state.database(), number);
    if (batch) {
        if (!batch->description.trimmed().isEmpty())
            details << batch->description.trimmed();
        // One line per correction. The amounts are trimmed so padding from formatAmount does not
        // open gaps in the sentence.
        for (const BatchLog::Correction &c : batch->corrections)
            details << tr("Überdosiert: Farbe %1 mit %2 g, Menge %3 g → %4 g")
                           .arg(c.position)
                           .arg(NumberText::formatAmount(c.poured).trimmed(),
                                NumberText::formatAmount(c.totalBefore).trimmed(),
                                NumberText::formatAmount(c.totalAfter).trimmed());
    }
    // The description comes first, then the corrections in the order the batch holds them. The
    // text is empty when there are neither or when the batch is not found.
    LabelDetails->setText(details.join(QLatin1Char('\n')));
}

void TFMischprotokoll::ButtonFilternClick()
{
    // readDayRange throws before anything is assigned, so an unreadable day leaves the previous
    // filter in force.
    const auto [from, to] = readDayRange(EditVon, EditBis);
    const BatchLog::Filter filter{from, to, EditRezeptur->text(), EditFarbe->text(), EditStation->text()};
    m_filter = filter;
    // The colour lookup by batch number is loaded only when a colour is given; otherwise it is
    // emptied.
    m_colours = filter.colour.trimmed().isEmpty() ? QHash<qint64, QStringList>()
                                                  : BatchLog::coloursByBatch(m_state.database());
    // Column indexes are resolved once here, and the predicate reads each row's values by index.
    const int number = QueryChargen->fieldByName(B::number()).column();
    const int recipe = QueryChargen->fieldByName(B::recipe()).column();
    const int station = QueryChargen->fieldByName(B::station()).column();
    const int time = QueryChargen->fieldByName(B::time()).column();
    // Captures this, so the predicate reads m_filter and m_colours as they are whenever it runs.
    // That includes colours reloaded by the listener set up in the constructor.
    QueryChargen->setFilter([this, number, recipe, station, time](const DataSet &, const QVariantList &row) {
        return m_filter.matches(row.value(recipe).toString(), row.value(station).toString(),
                                row.value(time).toString(), m_colours.value(row.value(number).toLongLong()));
    });
    QueryChargen->first();
    // Called directly, so the components follow even if first() emits no scroll signal.
    showComponents();
}

void TFMischprotokoll::ButtonAlleClick()
{
    for (QLineEdit *box : {EditVon, EditBis, EditRezeptur, EditFarbe, EditStation})
        box->clear();
    // The members are reset as well as the boxes, so the listener stops reloading colours.
    m_filter = {};
    m_colours.clear();
    QueryChargen->clearFilter();
    showComponents();
}

void TFMischprotokoll::ButtonErneutMischenClick()
{
    // The window does not mix anything itself; whatever is connected to mixAgain acts on the
    // batch.
    if (const std::optional<BatchLog::Batch> batch = currentBatch())
        emit mixAgain(*batch);
}

void TFMischprotokoll::ButtonNotizClick()
{
    const std::optional<BatchLog::Batch> batch = currentBatch();
    if (!batch)
        return;
    QString text;
    // Cancel or a blank note ends here, and nothing is written.
    if (!Dialogs::instance().inputText(
            this, tr("Notiz hinzufügen"),
            tr("Notiz zur Charge %1 (sie wird angehängt, nichts wird ersetzt):").arg(batch->number), text) ||
        text.trimmed().isEmpty())
        return;
    // addNote appends to the batch. The change is then announced as one to the batches table.
    BatchLog::addNote(m_state.database(), batch->number, text);
    if (ChangeListener *changes = m_state.changeListener())
        changes->changedHere(Tables::batches().name);
    // This window refreshes its own rows too, whether or not a change listener exists.
    QueryChargen->refresh();
    showComponents();
}

void TFMischprotokoll::ButtonDruckenClick()
{
    const std::optional<BatchLog::Batch> batch = currentBatch();
    if (!batch)
        return;
    // The combo's item data holds the Format value set in translateTexts.
    const auto format = BatchRecord::Format(ComboFormat->currentData().toInt());
    // The pages are laid out with the measure the preview supplies, on the paper the chosen format
    // calls for.
    Printing::previewPages(this, BatchRecord::paperOf(format), [&](const Report::TextMeasure &measure) {
        return BatchRecord::layOut(*batch, format, measure);
    });
}

void TFMischprotokoll::ButtonEtikettClick()
{
    const std::optional<BatchLog::Batch> batch = currentBatch();
    if (!batch)
        return;
    // The label size comes from the stored setting, not from the combo.
    const CanLabel::Size size = CanLabel::sizeFrom(m_state.text(SettingKeys::EtikettGroesse));
    Printing::previewPages(this, CanLabel::paperOf(size), [&](const Report::TextMeasure &measure) {
        return CanLabel::layOut(CanLabel::fromBatch(*batch), size, measure);
    });
}

void TFMischprotokoll::ButtonVerbrauchClick()
{
    // Only the day range counts here; the other boxes and the applied filter play no part. An
    // unreadable day stops here with the focus in its box.
    const auto [from, to] = readDayRange(EditVon, EditBis);
    // Lives on the stack until runModal returns.
    TFVerbrauch dialog(m_state, from, to, this);
    Dialogs::instance().runModal(&dialog);
}

void TFMischprotokoll::retranslate()
{
    // Designer texts go first, then the captions and combo items set in code over them.
    ui->retranslateUi(this);
    translateTexts();
}
