#pragma once

#include "platform/ui/TComboBox.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TLabel.h"

// The kind chooser of the dispatch desk: the working date and the kind code that the dispatch
// registration window reads each time it stores an item.
class TKARTOVANJEUNOS : public TForm {
public:
  TKARTOVANJEUNOS();

  TLabel* Label2;
  TLabel* Label1;
  TEdit* Edit1;
  TLabel* Label3;
  TComboBox* ComboBox1;

  void FormActivate();
  void Edit1Change();
  void ComboBox1Change();
};

extern TKARTOVANJEUNOS* KARTOVANJEUNOS;
