unit Shapes;
interface
uses SysUtils,Classes;
type TShape=class
private FWidth,FHeight:integer;
public constructor Create(AWidth,AHeight:integer);
function Area:integer;
end;
implementation
constructor TShape.Create(AWidth,AHeight:integer);
begin FWidth:=AWidth;FHeight:=AHeight;end;
function TShape.Area:integer;
begin
if (FWidth>0) and (FHeight>0) then begin result:=FWidth*FHeight;end else result:=0;
end;
end.
