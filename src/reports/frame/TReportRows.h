#pragma once

// The rows a preparation walks for the detail band, one detail band per row. The main data
// source of a report is read through this; a test can give plain rows instead.
class TReportRows {
public:
  virtual ~TReportRows() = default;
  // Moves to the first row; false when there is none (a closed source has none).
  virtual bool First() = 0;
  virtual bool Eof() const = 0;
  virtual void Next() = 0;
  // Once First found a row: the number of rows, the 0-based index of the current one (Count()
  // at the end), and a move to the row of an index (at Count(): to the end).
  virtual int Count() = 0;
  virtual int Position() = 0;
  virtual void Seek(int row) = 0;
};
