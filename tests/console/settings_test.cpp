#include "console_fixture.hpp"

using SettingsListing = Console;

// initsio replaces whatever units and switches the run had by the console's
// (units 5 and 6, pause on, more output on, no command file), lists them in
// an "initsio" frame, and the routines that follow use them.
TEST_F(SettingsListing, ConsoleSettingsTakeEffectAndAreListed) {
  run.IOCOM.iuin = 7;
  run.IOCOM.iuout = 9;
  run.IOCOM.iuerrin = 7;
  run.IOCOM.iuerrout = 9;
  run.IOCOM.lpause = false;
  run.IOCOM.lcmd = true;
  run.IOCOM.lplot = true;
  run.IOCOM.lwito(1) = false;
  run.IOCOM.lwito(2) = false;
  run.IOCOM.lwito(3) = true;
  console("answer.txt\n\nnot read\n");
  initsio(run);

  // The prompt reads unit 5 and shows its whole dialogue on unit 6.
  FileName value("old.txt");
  inchardef(run, value, "DATA file name", value.view());
  EXPECT_EQ(value.trimmed(), "answer.txt");
  // The error box is written on unit 6 and pauses for one line of unit 5.
  errortail00(run);
  Text<8> next;
  layout::read(run.io, 5, "(a)", next);
  EXPECT_EQ(next.view(), "not read");

  const Records listing = {
      " INITIALIZING INPUT/OUTPUT",
      " standard  input unit        =  5",
      " standard output unit        =  6",
      " error     input unit        =  5",
      " error    output unit        =  6",
      " minimum output enabled      :  T",
      " more    output enabled      :  T",
      " maximum output enabled      :  F",
      " command file open status    :  F",
      " plot    file open status    :  F",
      " pause after warning or error:  T",
  };
  const std::string DOTS = " " + std::string(42, '.');
  const Records expected = concat({{" " + std::string(43, '@'), " @ subroutine initsio    ",
                                    " @" + std::string(42, '=')},
                                   listing,
                                   {" " + std::string(43, '@')},
                                   {DOTS, " Enter DATA file name", " or return for default value",
                                    " Default = old.txt", " New value = answer.txt" + std::string(20, ' '),
                                    DOTS},
                                   {" ===> HIT RETURN TO CONTINUE", " " + std::string(43, '*')}});
  const Records got = transcript();
  expectRecords(expected, got);
  for (std::size_t k = 4; k < 14 && k < got.size(); ++k) EXPECT_EQ(got[k].size(), 33u) << got[k];
}
