#pragma once

#include "platform/ui/TComboBox.h"
#include "platform/ui/TEdit.h"
#include "platform/ui/TForm.h"
#include "platform/ui/TLabel.h"

// The kind chooser of the delivery desk: the working date and the kind code that the intake
// window reads each time it needs them.
class TDOSTAVAUNOS : public TForm {
public:
  TDOSTAVAUNOS();

  TLabel* Label1;
  TLabel* Label3;
  TLabel* Label2;
  TEdit* Edit1;
  TComboBox* ComboBox1;

  void FormActivate();
  void Edit1Change();
  void Edit1Exit();
  void ComboBox1Change();
};

extern TDOSTAVAUNOS* DOSTAVAUNOS;
