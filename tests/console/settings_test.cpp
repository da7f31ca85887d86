#include "console_fixture.hpp"

using SettingsListing = Console;

TEST_F(SettingsListing, SetsDefaultsAndListsThemInAFrame) {
  IOCOM.iuin = 7;  // initsio restores every member
  IOCOM.lpause = false;
  IOCOM.lwito(3) = true;
  console("");
  initsio();
  EXPECT_EQ(IOCOM.iuin, 5);
  EXPECT_EQ(IOCOM.iuout, 6);
  EXPECT_EQ(IOCOM.iuerrin, 5);
  EXPECT_EQ(IOCOM.iuerrout, 6);
  EXPECT_FALSE(IOCOM.lplot);
  EXPECT_FALSE(IOCOM.lcmd);
  EXPECT_TRUE(IOCOM.lpause);
  EXPECT_TRUE(IOCOM.lwito(1));
  EXPECT_TRUE(IOCOM.lwito(2));
  EXPECT_FALSE(IOCOM.lwito(3));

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
  const Records expected = concat({{" " + std::string(43, '@'), " @ subroutine initsio    ",
                                    " @" + std::string(42, '=')},
                                   listing,
                                   {" " + std::string(43, '@')}});
  const Records got = transcript();
  expectRecords(expected, got);
  for (std::size_t k = 4; k < 14 && k < got.size(); ++k) EXPECT_EQ(got[k].size(), 33u) << got[k];
}
