type
  TFoo = class
  Strict Private
    Strict: Boolean;
    procedure X; Dynamic; Final;
  public
    Final class var
      a: Integer;
  end;
const
  C: TRec = (Dynamic: False; Final: 1);
