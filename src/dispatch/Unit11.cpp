/*
 * Edits VRECE.DB through one table and one data source: the five edits show the current row and
 * the grid shows the rows, and both change together because they share the source. Three helpers
 * place the repeated labels, edits and frame lines, so the constructor gives only what differs.
 * The table is opened after the controls are bound, and the button's Insert moves on from one row
 * to the next.
 */
#include "Unit11.h"

#include "platform/ui/Design.h"

TVRECE* VRECE = nullptr;

namespace {

// Left edge and size are fixed so that the labels line up; a label and its edit share a row by
// being given the same top.
TLabel* FieldLabel(TForm* owner, int top, const char* caption) {
  auto* label = new TLabel(owner);
  label->SetAutoSize(false);
  ::SetBounds(label, 48, top, 113, 25);
  label->SetCaption(caption);
  return label;
}

TDBEdit* FieldEdit(TForm* owner, int top, int tabOrder, TDataSource* source, const char* field) {
  auto* edit = new TDBEdit(owner);
  ::SetBounds(edit, 176, top, 105, 21);
  SetTabOrder(edit, tabOrder);
  edit->SetDataSource(source);
  edit->SetDataField(field);
  return edit;
}

// A line is a shape one pixel thick: height 1 lies flat, width 1 stands upright.
TShape* Line(TForm* owner, int left, int top, int width, int height) {
  auto* shape = new TShape(owner);
  ::SetBounds(shape, left, top, width, height);
  return shape;
}

} // namespace

TVRECE::TVRECE() {
  SetBounds(38, 123, 695, 531);
  SetCaption("VRECE");
  SetFont("MS Sans Serif", 8);

  Table1 = std::make_unique<TTable>("Table1");
  Table1->SetTableName("VRECE.DB");
  DataSource1 = std::make_unique<TDataSource>(Table1.get());

  Label4 = new TLabel(this);
  Label4->SetAutoSize(false);
  ::SetBounds(Label4, 40, 0, 249, 25);
  Label4->SetCentered();
  Label4->SetFontSize(14, true);
  Label4->SetCaption("BROJ VRECA:");

  // Rows are 32 apart, from 48 to 176; the last label ends at 176 + 25 = 201, above the frame's
  // bottom line at 208.
  Label1 = FieldLabel(this, 48, "\"V\" ZAKLJUCAK:");
  DBEdit1 = FieldEdit(this, 48, 1, DataSource1.get(), "VVRECE");
  Label1->SetFocusControl(DBEdit1);
  Label2 = FieldLabel(this, 80, "\"Z\" ZAKLJUCAK:");
  DBEdit2 = FieldEdit(this, 80, 2, DataSource1.get(), "ZVRECE");
  Label2->SetFocusControl(DBEdit2);
  Label3 = FieldLabel(this, 112, "\"z\"  ZAKLJUCAK:");
  DBEdit3 = FieldEdit(this, 112, 3, DataSource1.get(), "MALOZVRECE");
  Label3->SetFocusControl(DBEdit3);
  Label5 = FieldLabel(this, 144, "PE PAKETI:");
  DBEdit5 = FieldEdit(this, 144, 4, DataSource1.get(), "PE PAKETI");
  Label5->SetFocusControl(DBEdit5);
  Label6 = FieldLabel(this, 176, "\"PE\"  ZAKLJUCAK:");
  DBEdit6 = FieldEdit(this, 176, 5, DataSource1.get(), "PE VRECE");
  Label6->SetFocusControl(DBEdit6);

  DBGrid1 = new TDBGrid(this);
  ::SetBounds(DBGrid1, 32, 216, 449, 57);
  SetTabOrder(DBGrid1, 0);
  DBGrid1->AddColumn("VVRECE", "\"V\" ZAKLJUCAK");
  DBGrid1->AddColumn("ZVRECE", "\"Z\" ZAKLJUCAK", 83);
  DBGrid1->AddColumn("MALOZVRECE", "\"z\" ZAKLJUCAK", 86);
  DBGrid1->AddColumn("PE PAKETI");
  DBGrid1->AddColumn("PE VRECE", "\"PE\" ZAKLJUCAK", 98);
  DBGrid1->SetDataSource(DataSource1.get());
  DBGrid1->setAccessibleName("BROJ VRECA");

  BitBtn1 = new TBitBtn(this);
  ::SetBounds(BitBtn1, 120, 296, 241, 33);
  SetTabOrder(BitBtn1, 6);
  BitBtn1->SetCaption("UNESI VRECE I SVEZNJEVE");
  BitBtn1->SetKind(TBitBtnKind::bkYes);
  BitBtn1->SetDefault(true);
  BitBtn1->OnClick = [this] { BitBtn1Click(); };

  // The frame around the five labels and edits; Shape7 repeats its right edge and Shape8
  // carries its bottom edge on to the grid's right edge.
  Shape1 = Line(this, 40, 32, 249, 1);
  // The corners meet because 40 + 249 - 1 = 288 and 32 + 177 - 1 = 208. Shape8 runs from 288 to
  // 480, the grid's last column of pixels (32 + 449 - 1).
  Shape2 = Line(this, 40, 32, 1, 177);
  Shape3 = Line(this, 40, 208, 249, 1);
  Shape4 = Line(this, 288, 32, 1, 177);
  Shape7 = Line(this, 288, 32, 1, 177);
  Shape8 = Line(this, 288, 208, 193, 1);

  Table1->Open();
}

void TVRECE::BitBtn1Click() {
  // Insert posts the current row if it has changes before it starts an empty one, so there is no
  // separate Post.
  Table1->Insert();
}
